// What is where in this layer. Its sub-folders are listed lowest first: a
// file includes headers of its own sub-folder and of those before it, never
// of one after it, and calls keep the same order (tests/layers/
// subfolders.txt, checked by the layer tests).
//
//   the list box, one sub-folder per concern; each class
//   builds on the one below it (the core, then the scroll
//   bars, the rows, the pane, the class);
//   core/        CommonListbox: the 64 column records, their
//                layout, the headings, sort directions and
//                alignments; what its subclasses supply is
//                pure virtual there. With it, the parts it
//                builds and that read its columns: the width
//                expressions (80, 25%, 2*), the pixel widths
//                computed from them, a width set in pixels
//                (its expression rebuilt on the next read), a
//                dragged width held within its limits; and the
//                header: a bevel button per column between two
//                fillers, heading clicks and how headings, sort
//                directions and alignments reach the buttons,
//                hover, the resize cursors and divider drags
//   scrolling/   ScrollingListbox: the list with its optional
//                scroll bars (scroller panes reporting to
//                the list), the bounds divided into header,
//                rows and bars, the bars' ranges kept in
//                line with the rows and the columns' width
//   engine/      NuListbox: the row and selection engine
//                (row count, the selection's ranges, the top
//                row, what mouse, keys and wheel do to them);
//                no cell data, no drawing: its provider and
//                delegate supply them
//   pane/        RuntimeListbox: the pane of the dialect's
//                list box, the engine's provider and
//                delegate: the rows' cells, drawing, the
//                Listbox object's events, the Edit menu, rows
//                reordered by dragging, sorting, the cell
//                editor, binding to a data control
//   class/       Listbox and OldListbox: the design values
//                kept before and after the pane, the members
//                by rows, cells, columns and editing,
//                ListColumn, list binding and the bound parts
//                the data-binding layer asks for
#pragma once
