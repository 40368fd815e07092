// The runtime's services for texts, objects, classes, properties, variants,
// arrays and memory blocks, and its answers about itself.
#include "QUILServices.h"
#include "RuntimeEntry.h"

extern "C" {

// Turns each runtime service for texts, objects, properties, variants, arrays and memory blocks
// into an ordinary function with C linkage. Every QUIL_SERVICE line expands to a function that
// holds its own static RuntimeEntry, looks up the quoted name on the first call and forwards its
// arguments unchecked. The quoted name is what the runtime is asked for, and it often differs from
// the function's name: QUILMessageBox asks for RuntimeMsgBox. A changed string still compiles, but
// the lookup then asks for another name. Until a lookup succeeds, a call returns Result(), so
// QUILGetQNVersion answers 0.0, which registration takes as older than 5.9.
QUIL_SERVICE("QUILinRuntime", int32_t, QUILinRuntime, (), ())
QUIL_SERVICE("QUILInDebugMode", uint8_t, QUILInDebugMode, (), ())
QUIL_SERVICE("QUILGetQNVersion", double, QUILGetQNVersion, (), ())
QUIL_SERVICE("QUILYieldToQN", void, QUILYieldToQN, (), ())
QUIL_SERVICE("QUILGetProjectFolder", QUILobjectStruct*, QUILGetProjectFolder, (), ())
QUIL_SERVICE("RuntimeMsgBox", void, QUILMessageBox, (QUILstringStruct * text), (text))

QUIL_SERVICE("QUILBuildString", QUILstringStruct*, QUILBuildString,
             (const char* bytes, int32_t length), (bytes, length))
QUIL_SERVICE("QUILLockString", void, QUILLockString, (QUILstringStruct * text), (text))
QUIL_SERVICE("QUILUnlockString", void, QUILUnlockString, (QUILstringStruct * text), (text))
QUIL_SERVICE("StringGetCString", char*, QUILCString, (QUILstringStruct * text), (text))
QUIL_SERVICE("StringGetPString", unsigned char*, QUILPString, (QUILstringStruct * text), (text))
QUIL_SERVICE("QUILGetStringEncoding", uint32_t, QUILGetStringEncoding, (QUILstringStruct * text),
             (text))
QUIL_SERVICE("QUILSetStringEncoding", void, QUILSetStringEncoding,
             (QUILstringStruct * text, uint32_t encoding), (text, encoding))
QUIL_SERVICE("QUILConvertString", QUILstringStruct*, QUILConvertString,
             (QUILstringStruct * text, uint32_t encoding), (text, encoding))
QUIL_SERVICE("QUILGetFontEncoding", uint32_t, QUILGetFontEncoding, (const char* fontName),
             (fontName))
QUIL_SERVICE("QUILStripAmpersands", void, QUILStripAmpersands, (QUILstringStruct * *text), (text))
QUIL_SERVICE("PluginInterpretConstantValue", QUILstringStruct*, QUILInterpretConstantValue,
             (QUILstringStruct * text), (text))
QUIL_SERVICE("PluginDefaultControlFont", QUILstringStruct*, QUILDefaultControlFont, (), ())
QUIL_SERVICE("PluginDefaultControlCaption", QUILstringStruct*, QUILDefaultControlCaption, (), ())
QUIL_SERVICE("PluginDefaultControlFontSize", int32_t, QUILDefaultControlFontSize, (), ())

QUIL_SERVICE("QUILLockObject", void, QUILLockObject, (QUILobjectStruct * object), (object))
QUIL_SERVICE("QUILUnlockObject", void, QUILUnlockObject, (QUILobjectStruct * object), (object))
QUIL_SERVICE("PluginNewInstance", QUILobjectStruct*, QUILnewInstance, (const char* className),
             (className))
QUIL_SERVICE("pluginObjectType", QUILclassRefStruct*, QUILGetClassRef, (const char* className),
             (className))
QUIL_SERVICE("QUILLoadGlobalMethod", void*, QUILLoadGlobalMethod,
             (const char* moduleName, const char* declaration), (moduleName, declaration))
QUIL_SERVICE("QUILLoadObjectMethod", void*, QUILLoadObjectMethod,
             (QUILobjectStruct * object, const char* declaration), (object, declaration))
QUIL_SERVICE("GetInterfaceRoutine", void*, QUILInterfaceRoutine,
             (QUILobjectStruct * object, const char* interfaceName, const char* routineName),
             (object, interfaceName, routineName))
QUIL_SERVICE("GetEventInstance", void*, QUILGetEventInstance, (void* instance, QUILevent* event),
             (instance, event))
QUIL_SERVICE("RuntimeRaiseException", void, QUILRaiseException, (QUILobjectStruct * exception),
             (exception))

QUIL_SERVICE("QUILGetPropValueInt", uint8_t, QUILGetPropValueInt,
             (QUILobjectStruct * object, const char* name, int32_t* out), (object, name, out))
QUIL_SERVICE("QUILGetPropValueString", uint8_t, QUILGetPropValueString,
             (QUILobjectStruct * object, const char* name, QUILstringStruct** out),
             (object, name, out))
QUIL_SERVICE("QUILGetPropValueDouble", uint8_t, QUILGetPropValueDouble,
             (QUILobjectStruct * object, const char* name, double* out), (object, name, out))
QUIL_SERVICE("QUILGetPropValueObject", uint8_t, QUILGetPropValueObject,
             (QUILobjectStruct * object, const char* name, QUILobjectStruct** out),
             (object, name, out))
QUIL_SERVICE("QUILGetPropValueBool", uint8_t, QUILGetPropValueBool,
             (QUILobjectStruct * object, const char* name, unsigned char* out),
             (object, name, out))
QUIL_SERVICE("QUILSetPropValueInt", uint8_t, QUILSetPropValueInt,
             (QUILobjectStruct * object, const char* name, int32_t value), (object, name, value))
QUIL_SERVICE("QUILSetPropValueString", uint8_t, QUILSetPropValueString,
             (QUILobjectStruct * object, const char* name, QUILstringStruct* value),
             (object, name, value))
QUIL_SERVICE("QUILSetPropValueDouble", uint8_t, QUILSetPropValueDouble,
             (QUILobjectStruct * object, const char* name, double value), (object, name, value))
QUIL_SERVICE("QUILSetPropValueObject", uint8_t, QUILSetPropValueObject,
             (QUILobjectStruct * object, const char* name, QUILobjectStruct* value),
             (object, name, value))
QUIL_SERVICE("QUILSetPropValueBoolean", uint8_t, QUILSetPropValueBoolean,
             (QUILobjectStruct * object, const char* name, unsigned char value),
             (object, name, value))

QUIL_SERVICE("stringToVariant", QUILobjectStruct*, QUILNewVariantString,
             (QUILstringStruct * value), (value))
QUIL_SERVICE("intToVariant", QUILobjectStruct*, QUILNewVariantInteger, (int32_t value), (value))
QUIL_SERVICE("doubleToVariant", QUILobjectStruct*, QUILNewVariantDouble, (double value), (value))
QUIL_SERVICE("booleanToVariant", QUILobjectStruct*, QUILNewVariantBoolean, (uint8_t value),
             (value))
QUIL_SERVICE("colorToVariant", QUILobjectStruct*, QUILNewVariantColor, (uint32_t value), (value))

QUIL_SERVICE("RuntimeUBound", int32_t, QUILGetArrayUBound, (QUILarrayStruct * array), (array))
QUIL_SERVICE("RuntimeDirectReadIntArray", int32_t, QUILGetArrayInt,
             (QUILarrayStruct * array, int32_t index), (array, index))
QUIL_SERVICE("RuntimeDirectReadStringArray", QUILstringStruct*, QUILGetArrayString,
             (QUILarrayStruct * array, int32_t index), (array, index))
QUIL_SERVICE("RuntimeDirectReadObjectArray", QUILobjectStruct*, QUILGetArrayObject,
             (QUILarrayStruct * array, int32_t index), (array, index))

QUIL_SERVICE("newMemoryBlock", QUILobjectStruct*, QUILNewMemoryBlock, (int32_t size), (size))
QUIL_SERVICE("memoryBlockGetPtr", void*, QUILMemoryBlockGetPtr, (QUILobjectStruct * block),
             (block))
QUIL_SERVICE("memoryBlockGetSize", int32_t, QUILMemoryBlockGetSize,
             (QUILobjectStruct * block, int32_t parameter), (block, parameter))
QUIL_SERVICE("PtrToMemoryBlock", QUILobjectStruct*, QUILPtrToMemoryBlock, (void* address),
             (address))

}  // extern "C"

// This overload stands outside the extern "C" block because only one function of a given name can
// have C linkage, and the form taking a class name already has it. The argument's type picks the
// service: a const char* goes to PluginNewInstance, a QUILclassRefStruct* to CreateInstance. Each
// form has its own static entry, so one can resolve while the other stays null. A bare nullptr
// fits both equally well and does not compile; a null must be cast to one of the two types.
// Neither form tests its argument before passing it on.
QUIL_SERVICE("CreateInstance", QUILobjectStruct*, QUILnewInstance,
             (QUILclassRefStruct * classRef), (classRef))
