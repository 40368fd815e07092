#include "runtime/core/UpperLayers.h"

#include <stdio.h>

namespace {

template <typename F>
void Keep(F* member, F value) {
  if (value) *member = value;
}

void MessageToStandardError(int32_t, const string& message, const string& explanation) {
  fprintf(stderr, "%s\n", message.CString());
  if (!explanation.IsEmpty()) fprintf(stderr, "%s\n", explanation.CString());
  fflush(stderr);
}

WindowLayerHooks gWindows = {
    [] { return (LoopView*)nullptr; },
    [] {},
    [] {},
    [](WindowListCallback, void*) { return true; },
    [](LoopView*) { return (RuntimeObject*)nullptr; },
    [](LoopView*) { return false; },
    [](RuntimeObject*, bool) { return false; },
    [](RuntimeObject*) { return false; },
    [](RuntimeObject*) {},
    [](RuntimeObject*) { return false; },
    [](RuntimeObject*) { return false; },
    [] {},
    MessageToStandardError,
    [](int32_t) { return false; },
    [](RuntimeObject*) {},
    [] {},
};

FilesLayerHooks gFiles = {
    [] { return (ObjectDefinition*)nullptr; },
    [](const string&) { return (RuntimeObject*)nullptr; },
    [] { return (RuntimeObject*)nullptr; },
    [] { return (ObjectDefinition*)nullptr; },
    [](const string&, const string&) { return (RuntimeObject*)nullptr; },
    [](RuntimeObject*, RuntimeObject*, int32_t) { return false; },
};

NetLayerHooks gNet = {
    [] { return (int32_t)0; },
    [] {},
    [](bool) {},
    [] {},
    [] { return false; },
};

GraphicsLayerHooks gGraphics = {[] {}};

}  // namespace

void RegisterWindowLayerHooks(const WindowLayerHooks& h) {
  Keep(&gWindows.chainHead, h.chainHead);
  Keep(&gWindows.showPending, h.showPending);
  Keep(&gWindows.closeAll, h.closeAll);
  Keep(&gWindows.forEach, h.forEach);
  Keep(&gWindows.paneObject, h.paneObject);
  Keep(&gWindows.isRuntimeViewWindow, h.isRuntimeViewWindow);
  Keep(&gWindows.closeWithControls, h.closeWithControls);
  Keep(&gWindows.objectOpen, h.objectOpen);
  Keep(&gWindows.showModalNative, h.showModalNative);
  Keep(&gWindows.hasNativeWindow, h.hasNativeWindow);
  Keep(&gWindows.isVisible, h.isVisible);
  Keep(&gWindows.trayItemRemoveAll, h.trayItemRemoveAll);
  Keep(&gWindows.messageAlert, h.messageAlert);
  Keep(&gWindows.keyIsDown, h.keyIsDown);
  Keep(&gWindows.applicationCursorChanged, h.applicationCursorChanged);
  Keep(&gWindows.initSystemName, h.initSystemName);
}

void RegisterFilesLayerHooks(const FilesLayerHooks& h) {
  Keep(&gFiles.folderItemClass, h.folderItemClass);
  Keep(&gFiles.folderItemFromPath, h.folderItemFromPath);
  Keep(&gFiles.applicationFile, h.applicationFile);
  Keep(&gFiles.resourceForkClass, h.resourceForkClass);
  Keep(&gFiles.askSaveFolderItem, h.askSaveFolderItem);
  Keep(&gFiles.savePicture, h.savePicture);
}

void RegisterNetLayerHooks(const NetLayerHooks& h) {
  Keep(&gNet.startup, h.startup);
  Keep(&gNet.shutdown, h.shutdown);
  Keep(&gNet.pollSockets, h.pollSockets);
  Keep(&gNet.pollSerialPorts, h.pollSerialPorts);
  Keep(&gNet.anyOpen, h.anyOpen);
}

void RegisterGraphicsLayerHooks(const GraphicsLayerHooks& h) { Keep(&gGraphics.startup, h.startup); }

const WindowLayerHooks& WindowLayer() { return gWindows; }
const FilesLayerHooks& FilesLayer() { return gFiles; }
const NetLayerHooks& NetLayer() { return gNet; }
const GraphicsLayerHooks& GraphicsLayer() { return gGraphics; }

ObjectDefinition* FilesLayerFolderItemClass() { return FilesLayer().folderItemClass(); }
