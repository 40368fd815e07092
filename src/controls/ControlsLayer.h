// What is where in this layer. Its sub-folders are listed lowest first: a
// file includes headers of its own sub-folder and of those before it, never
// of one after it, and calls keep the same order (tests/layers/
// subfolders.txt, checked by the layer tests).
//
//   ControlsLayer (its registrations below),
//   ControlsEntryPoints;
//   reports/     whether a pane's report reaches the
//                application (PaneReports.h): the pane's
//                events held once a close has begun, the
//                application's own changes (ApplicationChange)
//                still heard; ReportsTo, what every pane
//                reports through
//   buttonpane/  CaptionedButtonPane: the pane base of the
//                push button, check box and radio button
//                (a GTK button with a caption and mnemonic,
//                presses and releases through the pane
//                guard)
//   scrollbar/   ScrollBar and Slider: the scroller pane
//                (also the list box's scroll bars), its
//                router
//   progressbar/ ProgressBar: its GTK pane, the pulse of an
//                indeterminate bar
//   bevelbutton/ the bevel button: a self-drawn button pane
//                (no dialect class) that list box headers
//                use for their headings
//   styledtext/  StyledText, StyleRun, Paragraph, Range and
//                StyledTextPrinter, the style store of a
//                StyledText of its own,
//                and StyledTextDelegate.h, the styles of a
//                text as a StyledText reads them (the styled
//                edit pane implements it)
//   editcontrol/ EditControl and its delegate: the text
//                pane, a GtkEntry (one line) or a
//                GtkTextView (several), its keys, text
//                from and into files, drawing into a port
//   editfield/   EditField: the class over the text pane,
//                its router, display formats, the input
//                mask, its data source
//   dock/        DockItem and TrayItem (nothing shown)
//   media/       MoviePlayer (its placeholder pane), its
//                bound actions, NotePlayer
//   contextualmenu/  ContextualMenu: rows popped up at the
//                pointer, the chosen one to its Action
//   canvas/      Canvas: its pane paints the backdrop and
//                hands Paint a Graphics object, scrolls its
//                pixels and children, and raises the mouse,
//                key, focus and menu events itself
//   container/   ContainerControl: a Window whose control
//                properties pass through to its embedding
//                control
//   embedded/    EmbeddedWindowControl: the Canvas that
//                stands for an embedded ContainerControl
//                window in its host; its pane holds the
//                window's controls, its events go on to the
//                window
//   plugins/     controls as plug-ins reach them, and the
//                super classes and panes of plug-in controls
//   pushbutton/  PushButton: its GTK pane and delegate, its
//                router, accessors and action receivers
//                (the model of the standard controls)
//   messagedialog/  the message dialog's window: a window
//                pane with three push buttons
//   checkbox/    CheckBox: its GTK pane, its router, which
//                keeps Value in step with the box
//   statictext/  StaticText: a GtkLabel pane, its router
//   groupbox/    GroupBox: a titled frame that holds a radio
//                group of its own, its mouse events raised by
//                the pane
//   radiobutton/ RadioButton: its GTK pane and groups, its
//                router, the group update counter the
//                debugger holds while the program is stopped
//   shapes/      Line, Oval, Rectangle and RoundRectangle:
//                self-painted panes whose values the
//                generic pane accessors keep, the line's
//                hit test and thick-line squares
//   popupmenu/   PopupMenu and ComboBox: one pane over a
//                GtkCombo, its rows and tags, the drop-down
//                list and its keys, the X focus read while
//                the list holds the keyboard, the router
//   panels/      PagePanel and TabPanel: numbered panels of
//                which one shows (a GtkNotebook's tabs for
//                the TabPanel), their panes and router
//   ole/         OLEContainer, OLEObject and OLEParameter,
//                inert: nothing is embedded
//
// Every control is built on the control base below this layer
// (ui/controlbase). The controls layer's side of the registrations below
// it: what the control base and the windows need of the embedding control
// and the panels, what a pane reads and writes of its control, what the
// menus offer the controls, and the super classes and panes of plug-in
// controls. Called once at start-up (src/Startup.cpp).
#pragma once

void RegisterControlsLayer();
