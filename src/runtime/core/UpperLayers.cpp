/*
 * Keeps one table of function pointers for each higher layer, complete with defaults from the
 * start, and lets a layer lay its own functions over them. A registration copies the current
 * table, replaces the members it was given a function for, and fills the hook with the merged
 * copy. Callers reach the tables through the accessors at the end and can call a member without
 * testing it for null.
 */
#include "runtime/core/UpperLayers.h"

#include <stdio.h>

#include "support/records/Hook.h"

namespace {

// Passing over a null value is what keeps the merged tables free of null pointers.
template <typename F>
void Keep(F* member, F value) {
  if (value) *member = value;
}

// The icon is dropped and nothing waits for the user; an empty explanation leaves no blank line
// behind the message.
void MessageToStandardError(int32_t, const string& message, const string& explanation) {
  fprintf(stderr, "%s\n", message.CString());
  if (!explanation.IsEmpty()) fprintf(stderr, "%s\n", explanation.CString());
  fflush(stderr);
}

// Entries match the members of WindowLayerHooks by position, so a new member needs its default at
// the same place. The forEach default answers true because, with no window to visit, no callback
// has refused. The casts give each lambda the exact return type its function pointer requires.
QN_HOOK(WindowLayerHooks, gWindows, "RegisterWindowLayerHooks", {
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
    [] { return (RuntimeObject*)nullptr; },
});

QN_HOOK(FilesLayerHooks, gFiles, "RegisterFilesLayerHooks", {
    [] { return (ObjectDefinition*)nullptr; },
    [](const string&) { return (RuntimeObject*)nullptr; },
    [] { return (RuntimeObject*)nullptr; },
    [] { return (ObjectDefinition*)nullptr; },
    [](const string&, const string&) { return (RuntimeObject*)nullptr; },
    [](RuntimeObject*, RuntimeObject*, int32_t) { return false; },
});

QN_HOOK(NetLayerHooks, gNet, "RegisterNetLayerHooks", {
    [] { return (int32_t)0; },
    [] {},
    [](bool) {},
    [] {},
    [] { return false; },
});

QN_HOOK(GraphicsLayerHooks, gGraphics, "RegisterGraphicsLayerHooks", {[] {}});

}  // namespace

// Each member is merged by hand: one added to the struct but not here would keep its default even
// when the layer supplies a function.
void RegisterWindowLayerHooks(const WindowLayerHooks& h) {
  WindowLayerHooks t = *gWindows;
  Keep(&t.chainHead, h.chainHead);
  Keep(&t.showPending, h.showPending);
  Keep(&t.closeAll, h.closeAll);
  Keep(&t.forEach, h.forEach);
  Keep(&t.paneObject, h.paneObject);
  Keep(&t.isRuntimeViewWindow, h.isRuntimeViewWindow);
  Keep(&t.closeWithControls, h.closeWithControls);
  Keep(&t.objectOpen, h.objectOpen);
  Keep(&t.showModalNative, h.showModalNative);
  Keep(&t.hasNativeWindow, h.hasNativeWindow);
  Keep(&t.isVisible, h.isVisible);
  Keep(&t.trayItemRemoveAll, h.trayItemRemoveAll);
  Keep(&t.messageAlert, h.messageAlert);
  Keep(&t.keyIsDown, h.keyIsDown);
  Keep(&t.applicationCursorChanged, h.applicationCursorChanged);
  Keep(&t.initSystemName, h.initSystemName);
  Keep(&t.newMDIWindow, h.newMDIWindow);
  gWindows.Fill(t);
}

void RegisterFilesLayerHooks(const FilesLayerHooks& h) {
  FilesLayerHooks t = *gFiles;
  Keep(&t.folderItemClass, h.folderItemClass);
  Keep(&t.folderItemFromPath, h.folderItemFromPath);
  Keep(&t.applicationFile, h.applicationFile);
  Keep(&t.resourceForkClass, h.resourceForkClass);
  Keep(&t.askSaveFolderItem, h.askSaveFolderItem);
  Keep(&t.savePicture, h.savePicture);
  gFiles.Fill(t);
}

void RegisterNetLayerHooks(const NetLayerHooks& h) {
  NetLayerHooks t = *gNet;
  Keep(&t.startup, h.startup);
  Keep(&t.shutdown, h.shutdown);
  Keep(&t.pollSockets, h.pollSockets);
  Keep(&t.pollSerialPorts, h.pollSerialPorts);
  Keep(&t.anyOpen, h.anyOpen);
  gNet.Fill(t);
}

void RegisterGraphicsLayerHooks(const GraphicsLayerHooks& h) {
  GraphicsLayerHooks t = *gGraphics;
  Keep(&t.startup, h.startup);
  gGraphics.Fill(t);
}

const WindowLayerHooks& WindowLayer() { return gWindows; }
const FilesLayerHooks& FilesLayer() { return gFiles; }
const NetLayerHooks& NetLayer() { return gNet; }
const GraphicsLayerHooks& GraphicsLayer() { return gGraphics; }

// Asks the table on each call, so a null answered before the files layer registers is not
// remembered.
ObjectDefinition* FilesLayerFolderItemClass() { return FilesLayer().folderItemClass(); }
