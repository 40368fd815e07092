// The class description of Permissions: one Boolean property per mode bit,
// the bit being the row's parameter.
#include "files/folderitem/Permissions.h"
#include "objects/classes/ClassSpec.h"

namespace {

// Describes the class to the runtime as constant tables. Each property row pairs a name with one
// mask, and the rows share a getter and a setter that receive this mask as their bits argument.
// The constructor instead takes the whole mode as one integer, and the initializer sets it to 0.
constexpr PropertySpec Bit(const char* name, int32_t bit) {
  return Property(name, gBooleanType, QN_ROUTINE(PermissionsGetter), QN_ROUTINE(PermissionsSetter))
      .Parameter(bit);
}

// The masks are the Unix mode bits in hexadecimal, so rows add up to a mode: octal 644 is 0x1A4,
// which is OwnerRead 0x100, OwnerWrite 0x80, GroupRead 0x20 and OthersRead 0x4.
constexpr PropertySpec kProperties[] = {
    Bit("StickyBit", 0x200),     Bit("GidBit", 0x400),        Bit("UidBit", 0x800),
    Bit("OwnerExecute", 0x40),   Bit("OwnerWrite", 0x80),     Bit("OwnerRead", 0x100),
    Bit("GroupExecute", 0x8),    Bit("GroupWrite", 0x10),     Bit("GroupRead", 0x20),
    Bit("OthersExecute", 0x1),   Bit("OthersWrite", 0x2),     Bit("OthersRead", 0x4),
};

constexpr ParameterSpec kMode[] = {{"perms", gIntegerType}};
constexpr MethodSpec kMethods[] = {
    Sub("Constructor", kMode, QN_ROUTINE(PermissionsCtor)),
};

}  // namespace

constexpr ClassSpec kPermissionsClass =
    ClassSpec("Permissions", PermissionsClassDefinition, sizeof(PermissionsObject))
        .ConsoleSafe()
        .Initializer(QN_ROUTINE(PermissionsInitializer))
        .Properties(kProperties)
        .Methods(kMethods);

ObjectDefinition* PermissionsClassDefinition() { return DefinitionOf<kPermissionsClass>(); }
