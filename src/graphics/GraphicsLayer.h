// What is where in this layer. Its sub-folders are listed lowest first: a
// file includes headers of its own sub-folder and of those before it, never
// of one after it, and calls keep the same order (tests/layers/
// subfolders.txt, checked by the layer tests).
//
//   GraphicsLayer (its registrations below), GraphicsEntryPoints;
//   bmp/         the bitmap format and its checked decoder
//   fonts/       the font value and its mapping on Pango
//   port/        the drawing port (Graphics, GraphicsGTK:
//                state, text, icons), the drawables and
//                off-screen panes, pixel rotation, the
//                Picture record
//   shapes/      the 2D shape classes (Object2D and its
//                nine shapes), their geometry, and the
//                shape plotter that draws them (rounded
//                rectangles of Graphics too)
//   pictures/    Picture, RGBSurface and its seed fill, the
//                Graphics class, the window picture, export
//   printing/    PrinterSetup and print jobs through the
//                print library bound at run time
//   sound/       Sound, libsndfile bound at run time, the
//                sound devices (OSS, or the test device
//                that QN_SOUND_TEST_DEVICE names)
//   media/       Movie and the inert movie-toolkit hooks
//   plugins/     Graphics objects and pictures as plug-ins
//                reach them, pictures built from their
//                pixel buffers
//
// Shared layouts: the owner headers of what compiled code, plug-ins or
// files share with the runtime (C, every offset asserted, compiled as C by
// tests/headers/OwnerHeaders.c):
//   bmp/BMPFormat.h              the Windows bitmap file that pictures
//                                are read from (resources, picture
//                                files) and saved as
//   printing/PrintLibrary.h      the print library as the runtime binds
//                                it, shared with the stand-in library of
//                                the tests (tests/printlib)
//
// The graphics layer's side of the runtime's registrations: its start-up
// (runtime/core/UpperLayers.h). Called once at start-up (src/Startup.cpp).
#pragma once

void RegisterGraphicsLayer();
