/*
 * Receives drops from other applications through GTK and hands them to a pane's delegate as
 * DragItems. The accept functions register the pane's widget through MakeDestination; GTK then
 * calls DropReceived, which decodes the bytes into text or file paths, has DragItemForDrop build
 * the item and passes it to DragDeliverDrop. The drag item in progress is shared state that holds
 * no reference of its own, so whoever sets it keeps the object alive meanwhile.
 */
#include "ui/drag/DragDrop.h"

#include <gtk/gtk.h>
#include <string.h>

#include "objects/core/ObjectRef.h"
#include "runtime/core/UpperLayers.h"
#include "support/platform/GLibOwners.h"
#include "support/strings/StringUtils.h"
#include "support/strings/TextEncoding.h"
#include "ui/drag/DragItem.h"
#include "ui/subpane/PaneCall.h"
#include "ui/subpane/SubPane.h"

namespace {

RuntimeObject* gCurrentDragItem = nullptr;

// GTK hands the number of the matched target back to DropReceived as info, which picks the
// decoding there.
enum { kInfoURIList = 0, kInfoTextPlain = 1, kInfoString = 2 };

// The path of a "file:" line, "%XX" escapes decoded (bytes, NUL included).
std::string DecodeEscapes(const std::string& text) {
  string decoded = URLDecodeString(string(text.data(), (int32_t)text.size(), kEncodingUTF8),
                                   kEncodingUTF8);
  // Built from pointer and length, so a decoded zero byte survives for the caller to find.
  return decoded.IsEmpty() ? std::string() : std::string(decoded.CString(), decoded.Length());
}

// Whether a "file://HOST" names this machine: no host, "localhost", or its
// own name.
bool IsLocalHost(const std::string& host) {
  const char* own = g_get_host_name();
  return host.empty() || g_ascii_strcasecmp(host.c_str(), "localhost") == 0 ||
         (own && g_ascii_strcasecmp(host.c_str(), own) == 0);
}

// The local path a line of a URI list names: "file:///path",
// "file://localhost/path" or "file:/path". Other schemes, other hosts
// (their files are not here), a host without a path, relative references
// and paths holding a zero byte (which the system would cut short) name
// none.
bool LocalPathOfFileURI(const std::string& line, std::string* path) {
  if (line.size() < 5 || g_ascii_strncasecmp(line.c_str(), "file:", 5) != 0) return false;
  std::string rest = line.substr(5);
  if (rest.compare(0, 2, "//") == 0) {
    size_t slash = rest.find('/', 2);
    if (slash == std::string::npos || !IsLocalHost(rest.substr(2, slash - 2))) return false;
    rest = rest.substr(slash);
  }
  if (rest.empty() || rest[0] != '/') return false;
  *path = DecodeEscapes(rest);
  // Tested after decoding, since "%00" turns into a zero byte only there.
  return !path->empty() && path->find('\0') == std::string::npos;
}

void DropReceived(GtkWidget*, GdkDragContext* context, gint x, gint y, GtkSelectionData* data,
                  guint info, guint time, SubPane* pane) {
  const char* bytes = data && data->length > 0 ? (const char*)data->data : nullptr;
  size_t length = bytes ? (size_t)data->length : 0;
  std::string text;
  std::vector<std::string> paths;
  bool isText = info == kInfoTextPlain || info == kInfoString;
  if (bytes && isText) {
    GMemoryPtr<guchar> utf8(gtk_selection_data_get_text(data));
    // GTK answers null when it cannot convert the selection to UTF-8; the raw bytes are then taken
    // as they came.
    text = utf8 ? std::string((const char*)utf8.get()) : std::string(bytes, length);
  } else if (bytes && info == kInfoURIList) {
    paths = DragFilePathsFromURIList(bytes, length);
  }
  // A transfer without bytes still makes an item and is delivered, with neither text nor files in
  // it.
  ObjectRef item = ObjectRef::Adopt(DragItemForDrop(x, y, isText && bytes ? &text : nullptr,
                                                    paths));
  if (item.Get()) DragDeliverDrop(pane, item.Get(), x, y);
  gtk_drag_finish(context, TRUE, FALSE, time);
}

void MakeDestination(SubPane* pane, const GtkTargetEntry* targets, int count) {
  GtkWidget* widget = pane ? pane->GetWidget() : nullptr;
  if (!widget) return;
  // One handler a widget, whatever it accepts: the targets are merged.
  GtkTargetList* list = gtk_drag_dest_get_target_list(widget);
  // An existing list means an earlier call has connected the handler; connecting it again would
  // report each drop twice.
  if (list) {
    for (int i = 0; i < count; i++) {
      GdkAtom atom = gdk_atom_intern(targets[i].target, FALSE);
      if (!gtk_target_list_find(list, atom, nullptr))
        gtk_target_list_add(list, atom, targets[i].flags, targets[i].info);
    }
    return;
  }
  // The default flags let GTK answer the motion and request the data itself, which is why only the
  // receiving signal is connected.
  gtk_drag_dest_set(widget, GTK_DEST_DEFAULT_ALL, targets, count,
                    (GdkDragAction)(GDK_ACTION_COPY | GDK_ACTION_MOVE));
  g_signal_connect(widget, "drag-data-received", G_CALLBACK(DropReceived), pane);
}

}  // namespace

RuntimeObject* CurrentDragItem() { return gCurrentDragItem; }
void SetCurrentDragItem(RuntimeObject* item) { gCurrentDragItem = item; }

std::vector<std::string> DragFilePathsFromURIList(const char* data, size_t length) {
  std::vector<std::string> paths;
  std::string all(data ? data : "", data ? length : 0);
  size_t start = 0;
  while (start < all.size()) {
    // Lines end in CR LF, or in LF alone as some senders write them.
    size_t end = all.find('\n', start);
    // A last line without a line end runs to the end of the data; start then lies past the size
    // and the loop stops.
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string path;
    if (LocalPathOfFileURI(line, &path)) paths.push_back(path);
  }
  return paths;
}

// With two paths, the first finds no folder entry in item 0 and fills it; the second finds one, so
// DragItemAddItem makes item 1 current and the setter fills that.
RuntimeObject* DragItemForDrop(int32_t x, int32_t y, const std::string* text,
                               const std::vector<std::string>& paths) {
  RuntimeObject* item = DragItemNewUnowned(x, y, 0, 0);
  if (!item) return nullptr;
  DragItemFields(item)->dropLocationValid = 1;
  if (text) {
    string value(text->data(), (int32_t)text->size(), kEncodingUTF8);
    dragItemTextSetter(item, 0, value.Storage());
  }
  for (size_t i = 0; i < paths.size(); i++) {
    ObjectRef folder = ObjectRef::Adopt(FilesLayer().folderItemFromPath(string(
        paths[i].data(), (int32_t)paths[i].size(), kEncodingUTF8)));
    // Skipped before an item is added, so a path without a folder item leaves no empty item
    // behind.
    if (!folder.Get()) continue;
    // The first file fills the item that every DragItem starts with.
    if (DragItemFolderItemAvailable(item)) DragItemAddItem(item, x, y, 0, 0);
    dragItemFolderItemSetter(item, 0, folder.Get());
  }
  // Adding items moved the current one; the handler must start at the first to reach them all with
  // DragItemNextItem.
  DragItemFields(item)->currentItem = 0;
  return item;
}

// The previous item is put back instead of null, so a delivery made during another leaves the
// outer one's item current.
void DragDeliverDrop(SubPane* pane, RuntimeObject* item, int32_t x, int32_t y) {
  RuntimeObject* previous = gCurrentDragItem;
  gCurrentDragItem = item;
  PaneCallApplication(pane, [&] { pane->NotifyDelegate(x, y); });
  gCurrentDragItem = previous;
}

extern "C" {

void PaneAcceptTextDrops(SubPane* pane) {
  static const GtkTargetEntry kTargets[] = {{(gchar*)"text/plain", 0, kInfoTextPlain},
                                            {(gchar*)"STRING", 0, kInfoString}};
  MakeDestination(pane, kTargets, 2);
}

void PaneAcceptFileDrops(SubPane* pane) {
  static const GtkTargetEntry kTargets[] = {{(gchar*)"text/uri-list", 0, kInfoURIList}};
  MakeDestination(pane, kTargets, 1);
}

}  // extern "C"

void PaneAcceptDropType(SubPane* pane, const string& type) {
  // AddDropType runs first, so every type is passed to the pane, but only "TEXT" goes on to
  // register targets with GTK; "utxt" alone makes no destination.
  if (pane->AddDropType(type) && type.Compare(string("TEXT")) == 0) PaneAcceptTextDrops(pane);
}

void PaneAcceptFileDropType(SubPane* pane, const string& type) {
  if (pane->AddFileDropType(type)) PaneAcceptFileDrops(pane);
}

void PaneAcceptTextDropTypes(SubPane* pane) {
  PaneAcceptDropType(pane, string("utxt"));
  PaneAcceptDropType(pane, string("TEXT"));
}
