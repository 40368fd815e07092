// Declaration texts (the dialect's own syntax, shown to tools and plug-ins)
// and signature texts (matched by machine) of the members of a definition.
#pragma once
#include "objects/classes/ObjectDefinition.h"

// "Private Function M(Extends S As String, N As Integer) As String".
string MethodDeclarationText(const ObjectMethod* method);
// "L%s%o<C>si4"; the setter form is "=L%%o<C>si4s". owner may be null.
string MethodSignatureText(const ObjectMethod* method, const ObjectDefinition* owner,
                           bool forSetter);
// "Count As Integer", or the stored declaration text.
string PropertyDeclarationText(const InstanceVariable* property);
