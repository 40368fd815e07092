/* The owner headers that compiled code and plug-ins build against, compiled
 * as C: their layout checks are _Static_assert here, static_assert in the
 * runtime. The build fails when one of them stops being C. */
#include "ui/controlbase/ControlFields.h"
#include "database/engine/EngineRecords.h"
#include "database/store/DatabaseFileFormat.h"
#include "files/imp/FolderItemImpRecord.h"
#include "files/unix/SaveInfoFormat.h"
#include "files/volumes/VolumeFormat.h"
#include "graphics/bmp/BMPFormat.h"
#include "graphics/printing/PrintLibrary.h"
#include "objects/core/ObjectRecords.h"
#include "objects/core/RuntimeArray.h"
#include "objects/exceptions/HandlerBlock.h"
#include "objects/variants/VariantRecords.h"
#include "runtime/debugger/DebuggerProtocol.h"
#include "runtime/image/ImageFormat.h"
#include "runtime/plugins/QUILRecords.h"
#include "support/strings/EncodingValues.h"
#include "support/records/RecordLayout.h"
#include "support/strings/StringRecord.h"

QN_STATIC_ASSERT(sizeof(QN_IMAGE_MAGIC) == QN_IMAGE_MAGIC_LENGTH + 1, "trailer magic length");
QN_STATIC_ASSERT(QN_IMAGE_TRAILER_LENGTH == QN_IMAGE_LENGTH_FIELD + QN_IMAGE_MAGIC_LENGTH,
                 "trailer length");
QN_STATIC_ASSERT(QN_RESOURCE_LENGTH_OFFSET + 4 == QN_RESOURCE_HEAD_LENGTH, "resource head");
QN_STATIC_ASSERT(QN_VERSION_NUMBER_COUNT * 4 == QN_VERSION_NUMBERS_LENGTH, "version numbers");
QN_STATIC_ASSERT(QN_HANDLER_CODE_OFFSET == QN_HANDLER_LOCAL_OFFSET + 2, "handler block");

int qnOwnerHeadersCompileAsC;
