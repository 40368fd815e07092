// The runtime's services for controls, windows, Graphics objects and
// pictures.
#include "QUILServices.h"
#include "RuntimeEntry.h"

extern "C" {

// Gives the controls typed C functions for services that the runtime offers by name. Each row ties
// a runtime name to a return type, a local function, its parameters and the arguments passed on,
// which must repeat the parameters in order. The two names often differ: QUILGetControlPosition
// asks for ctlPosGetter. A lookup by name carries no types, so the compiler cannot tell whether a
// signature here matches the runtime's function. HCallResolver gives null for every name until
// QUILPluginMain has stored the resolver, so services belong after that point.
QUIL_SERVICE("GetControlBounds", void, QUILGetControlBounds, (void* instance, QN::Rect* bounds),
             (instance, bounds))
QUIL_SERVICE("GetControlVisible", uint8_t, QUILGetControlVisible, (void* instance), (instance))
QUIL_SERVICE("SetControlVisible", void, QUILSetControlVisible, (void* instance, uint32_t visible),
             (instance, visible))
QUIL_SERVICE("GetTabPanelVisible", uint8_t, QUILGetTabPanelVisible, (void* instance), (instance))
QUIL_SERVICE("QUILGetControlEnabled", uint8_t, QUILGetControlEnabled, (void* instance),
             (instance))
QUIL_SERVICE("controlEnabledSetter", void, QUILSetControlEnabled,
             (void* instance, int32_t parameter, int32_t enabled), (instance, parameter, enabled))
QUIL_SERVICE("ctlPosGetter", int32_t, QUILGetControlPosition, (void* instance, int32_t which),
             (instance, which))
QUIL_SERVICE("ctlPosSetter", void, QUILSetControlPosition,
             (void* instance, int32_t which, int32_t value), (instance, which, value))
QUIL_SERVICE("QUILGetControlGraphics", QUILobjectStruct*, QUILGetControlGraphics,
             (void* instance), (instance))
QUIL_SERVICE("QUILGetControlHandle", GtkWidget*, QUILGetControlHandle, (void* instance),
             (instance))
QUIL_SERVICE("QUILInvalidateControl", void, QUILInvalidateControl, (void* instance), (instance))
QUIL_SERVICE("QUILInvalidateControlRect", void, QUILInvalidateControlRect,
             (void* instance, int32_t left, int32_t top, int32_t right, int32_t bottom),
             (instance, left, top, right, bottom))
QUIL_SERVICE("QUILSetAccelerator", void, QUILSetAccelerator,
             (void* instance, QUILstringStruct* key), (instance, key))
QUIL_SERVICE("QUILGetControlFocus", uint8_t, QUILGetControlFocus, (void* instance), (instance))
QUIL_SERVICE("QUILSetControlFocus", void, QUILSetControlFocus, (void* instance, uint8_t focus),
             (instance, focus))
QUIL_SERVICE("QUILGetControlParent", QUILobjectStruct*, QUILGetControlParent, (void* instance),
             (instance))
QUIL_SERVICE("QUILGetControlName", QUILstringStruct*, QUILGetControlName, (void* instance),
             (instance))
QUIL_SERVICE("getControlWindow", QUILobjectStruct*, QUILGetControlWindow, (void* instance),
             (instance))
QUIL_SERVICE("QUILIsHIViewWindow", uint8_t, QUILIsHIViewWindow, (QUILobjectStruct * window),
             (window))
QUIL_SERVICE("QUILGetWindowHandle", GtkWidget*, QUILGetWindowHandle, (QUILobjectStruct * window),
             (window))

QUIL_SERVICE("RuntimeGraphicsDrawLine", void, GraphicsDrawLine,
             (QUILobjectStruct * graphics, int32_t x1, int32_t y1, int32_t x2, int32_t y2),
             (graphics, x1, y1, x2, y2))
QUIL_SERVICE("RuntimeGraphicsDrawString", void, QUILGraphicsDrawString,
             (QUILobjectStruct * graphics, QUILstringStruct* text, int32_t x, int32_t y,
              int32_t width),
             (graphics, text, x, y, width))
QUIL_SERVICE("RuntimeGraphicsStringWidth", int32_t, QUILGraphicsStringWidth,
             (QUILobjectStruct * graphics, QUILstringStruct* text), (graphics, text))
QUIL_SERVICE("RuntimeGraphicsStringHeight", int32_t, QUILGraphicsStringHeight,
             (QUILobjectStruct * graphics, QUILstringStruct* text, int32_t width),
             (graphics, text, width))
QUIL_SERVICE("RuntimeGraphicsTextHeight", int32_t, QUILGraphicsTextHeight,
             (QUILobjectStruct * graphics), (graphics))
QUIL_SERVICE("RuntimeGraphicsTextAscent", int32_t, QUILGraphicsTextAscent,
             (QUILobjectStruct * graphics), (graphics))
QUIL_SERVICE("QUILGetGraphicsFontStyle", void, QUILGetGraphicsFontStyle,
             (QUILobjectStruct * graphics, QUILfontStyle* style), (graphics, style))
QUIL_SERVICE("QUILSetGraphicsStyle", void, QUILSetGraphicsStyle,
             (QUILobjectStruct * graphics, const QUILfontStyle* style), (graphics, style))
QUIL_SERVICE("QUILGetGraphicsOrigin", void, QUILGetGraphicsOrigin,
             (QUILobjectStruct * graphics, int32_t* x, int32_t* y), (graphics, x, y))
QUIL_SERVICE("QUILSetGraphicsOrigin", void, QUILSetGraphicsOrigin,
             (QUILobjectStruct * graphics, int32_t x, int32_t y), (graphics, x, y))
QUIL_SERVICE("QUILGraphicsDC", GdkGC*, QUILGraphicsDC, (QUILobjectStruct * graphics), (graphics))
QUIL_SERVICE("QUILGraphicsGdkDrawable", GdkDrawable*, QUILGraphicsGdkDrawable,
             (QUILobjectStruct * graphics), (graphics))

QUIL_SERVICE("newPicture", QUILobjectStruct*, QUILNewPicture,
             (int32_t width, int32_t height, int32_t depth), (width, height, depth))
QUIL_SERVICE("pluginPictureGraphicsGetter", QUILobjectStruct*, QUILGetPictureGraphics,
             (QUILobjectStruct * picture), (picture))
QUIL_SERVICE("QUILDrawPicturePrimitive", uint8_t, QUILDrawPicturePrimitive,
             (QUILobjectStruct * graphics, QUILobjectStruct* picture, const QN::Rect* rect,
              int32_t flag),
             (graphics, picture, rect, flag))
QUIL_SERVICE("QUILLockPictureDescription", uint8_t, QUILLockPictureDescription,
             (QUILobjectStruct * picture, QUILpictureDescription* description, int32_t mode),
             (picture, description, mode))
QUIL_SERVICE("unlockPictureDescription", void, QUILUnlockPictureDescription,
             (QUILobjectStruct * picture), (picture))
// Sounds have no description here: the unlock goes where a picture's does,
// and the lock asks for a name no runtime offers.
QUIL_SERVICE("unlockPictureDescription", void, QUILUnlockSoundDescription,
             (QUILobjectStruct * sound), (sound))
QUIL_SERVICE("", int32_t, QUILLockSoundDescription, (QUILobjectStruct * sound, void* description),
             (sound, description))
QUIL_SERVICE("QUILGetPictureMask", QUILobjectStruct*, QUILGetPictureMask,
             (QUILobjectStruct * picture, uint8_t create), (picture, create))
QUIL_SERVICE("QUILPictureClearCache", void, QUILPictureClearCache, (QUILobjectStruct * picture),
             (picture))
QUIL_SERVICE("QUILBuildPictureFromBuffer", QUILobjectStruct*, QUILBuildPictureFromBuffer,
             (int32_t width, int32_t height, int32_t type, const void* buffer, int32_t rowBytes),
             (width, height, type, buffer, rowBytes))
QUIL_SERVICE("QUILBuildPictureFromGWorld", QUILobjectStruct*, QUILBuildPictureFromGWorld,
             (void* world, uint8_t flag), (world, flag))
QUIL_SERVICE("QUILBuildPictureFromPictureDescription", QUILobjectStruct*,
             QUILBuildPictureFromPictureDescription,
             (const QUILpictureDescription* description, uint8_t flag), (description, flag))

}  // extern "C"

// This overload stands outside the extern "C" block because two functions with C linkage cannot
// share a name and differ only in their parameters. It asks the runtime for a different entry than
// the form with three arguments, takes no mode and returns nothing, so a caller gets no result to
// test. ImageWellImageSetter uses this form to fill its stored description, and ReleaseImage pairs
// it with QUILUnlockPictureDescription before it unlocks the picture object itself.
QUIL_SERVICE("lockPictureDescription", void, QUILLockPictureDescription,
             (QUILobjectStruct * picture, QUILpictureDescription* description),
             (picture, description))
