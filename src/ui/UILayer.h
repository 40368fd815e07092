// What is where in this layer. Its sub-folders are listed lowest first: a
// file includes headers of its own sub-folder and of those before it, never
// of one after it, and calls keep the same order (tests/layers/
// subfolders.txt, checked by the layer tests).
//
//   UILayer (its registrations below), UIEntryPoints;
//   gtk/         GTK helpers: cursors, keys and the modifier
//                mask, labels, system colours and font
//   input/       Keyboard, MouseCursor, the built-in cursors,
//                Screen; the input held while the runtime
//                waits for the clipboard's answer (InputHold)
//   subpane/     SubPane, the pane of every control and
//                window, and WindowPane, the top pane of a
//                window (kinds, geometry, the window list);
//                the pane signals, panes on GTK, PaneRef,
//                the control link, PaneCall (calls into the
//                application on a pane's behalf)
//   drag/        DragItem, drops from other applications
//                (text, URI lists), the drag inside the
//                application and its outlines; taking drop
//                types on for a pane (the pane keeps the
//                list, the drag makes its widget a
//                destination)
//   controlbase/ the control base: Control, RectControl and
//                _PaneChild, their fixed fields
//                (ControlFields.h), attaching a control to
//                its window, states, pages, positions,
//                Parent, closing, the pane delegate, Self
//                and Me, the design-time property stream,
//                the pane-kept and font accessors; the
//                Window record and its control list
//                (WindowRecord.h), which the windows above
//                build on; what a window does with its
//                controls (ControlForWindow.h); what the
//                base needs of the controls above it, the
//                embedding control and panel pages
//                (HigherControls.h, filled by the controls
//                layer)
//   menus/       the menu element (Menu) and its GTK side
//                (XMenuGTK: primaries and their mirrors,
//                the shared accelerator group, the shortcut
//                table and a typed key's shortcut), menu
//                dispatch, the enabling pass, MenuItem,
//                MenuBar, pop-ups, Quit and Prefs items; a
//                chosen item to the focused control's
//                handler (ControlMenus); what dispatch needs
//                of controls (MenuDispatch.h: filled by the
//                controls layer). The menus know a window
//                by its pane (WindowPane::RunWindow gives
//                its object) and its record, not by the
//                Window class above them
//   windows/     the window's signals and keys (a window
//                pane does not connect them: whoever makes
//                a window does, WindowSignals.h; a key goes
//                to the menu shortcuts first), the show
//                pass, placement, the window chain, the
//                dialect's Window class and its
//                RuntimeViewWindow, the window's menu bar
//                (WindowMenuBar.cpp) and its hiding,
//                contextual clicks of windows and of the
//                controls in them (ContextualClick.h: the
//                control under the click, its parents, then
//                the window),
//                embedding, the application's
//                cursor; a window calls its controls' base
//                and its menus directly; MDIWindow (values
//                only)
//   dialogs/     MessageDialog and MsgBox, the runtime's
//                alerts on them (their window is the
//                controls layer's, for its push buttons:
//                `SetMessageDialogWindowRunner`), SelectColor
//   clipboard/   Clipboard: text on CLIPBOARD, typed data
//                and pictures kept by the owning process
//   desktop/     the global functions that ask the desktop
//                (beep, theme colours, open windows) and
//                the System module's pointer and pixel
//   plugins/     RuntimeCustomControlPane (the pane of every
//                plug-in control) and windows as plug-ins
//                reach them
//
// Shared layouts: the owner headers of what compiled code, plug-ins or
// files share with the runtime (C, every offset asserted, compiled as C by
// tests/headers/OwnerHeaders.c):
//   controlbase/ControlFields.h  the fixed fields of every control object
//                                (the first 100 bytes)
//
// Hooks offered to the layers above (QN_HOOK), and who fills each:
//   RegisterHigherControlLink (controlbase/HigherControls.h): the base
//     and the windows reach the two controls built above them, the
//     embedding control of a ContainerControl window and the tab and page
//     panels; the controls layer (RegisterControlsLayer)
//   RegisterMenuControlHooks (menus/MenuDispatch.h): the menus offer a
//     chosen item to the embedded windows around the focused control; the
//     controls layer
//   SetMessageDialogWindowRunner (dialogs/MessageDialog.h): MessageDialog
//     and MsgBox run their window on the controls layer's window pane of
//     push buttons; until then, and with no display, the texts go to
//     standard error
//   RegisterContainerControlClass (windows/WindowObject.h): the
//     ContainerControl class, whose windows embed instead of opening; the
//     controls layer
// Panes read their control's lock flags and store its bounds, the menus
// offer an item to the focused control, and the windows a contextual click
// to the control under it, by calling the control base directly: all in
// one layer.
//
// The window layer's side of the registrations below it: windows, message
// alerts, the keyboard and the application's cursor (runtime/core/UpperLayers.h),
// cursors from resources, and where panes land on their GDK windows.
// Called once at start-up (src/Startup.cpp).
#pragma once

void RegisterUILayer();
