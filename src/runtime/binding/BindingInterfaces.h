// The seventeen interfaces of the data-binding layer. Notifying objects,
// data sources and data-aware controls implement them; binders and the
// receiver lists find their operations on an object by name, through the
// object's class, at the moment of the call (FindInterfaceMethod), so an
// object that lacks one is passed over.
#pragma once
#include "objects/classes/ObjectDefinition.h"

struct ClassSpec;

ObjectDefinition* StringProviderInterfaceDefinition();
ObjectDefinition* StringInterfaceDefinition();
ObjectDefinition* ListInterfaceDefinition();
ObjectDefinition* BooleanProviderInterfaceDefinition();
ObjectDefinition* ActionSourceInterfaceDefinition();
ObjectDefinition* ActionNotificationReceiverInterfaceDefinition();
ObjectDefinition* DataAvailableProviderInterfaceDefinition();
ObjectDefinition* DataNotifierInterfaceDefinition();
ObjectDefinition* DataNotificationReceiverInterfaceDefinition();
ObjectDefinition* ListSelectionNotifierInterfaceDefinition();
ObjectDefinition* ListSelectionNotificationReceiverInterfaceDefinition();
ObjectDefinition* BindingInterfaceDefinition();
ObjectDefinition* BindingPartInterfaceDefinition();
ObjectDefinition* ListDataProviderInterfaceDefinition();
ObjectDefinition* ListDataNotifierInterfaceDefinition();
ObjectDefinition* ListDataNotificationReceiverInterfaceDefinition();
ObjectDefinition* TupleInterfaceDefinition();

extern const ClassSpec kStringProviderInterface, kStringInterface, kListInterface,
    kBooleanProviderInterface, kActionSourceInterface, kActionNotificationReceiverInterface,
    kDataAvailableProviderInterface, kDataNotifierInterface, kDataNotificationReceiverInterface,
    kListSelectionNotifierInterface, kListSelectionNotificationReceiverInterface,
    kBindingInterface, kBindingPartInterface, kListDataProviderInterface,
    kListDataNotifierInterface, kListDataNotificationReceiverInterface, kTupleInterface;
