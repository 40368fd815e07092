// What is where in this layer. Its sub-folders are listed lowest first: a
// file includes headers of its own sub-folder and of those before it, never
// of one after it, and calls keep the same order (tests/layers/
// subfolders.txt, checked by the layer tests).
//
//   RuntimeLayer (the object model's hooks), RuntimeEntryPoints;
//   core/        UpperLayers.h (what the runtime needs of the
//                layers above), the process state
//                (RuntimeMain.h), the application object
//   binding/     the data-binding interfaces, the four binders
//                and the receiver lists (below the controls,
//                which bind through them)
//   tasks/       background tasks: periodic work of services
//                without threads of their own, the
//                user-cancelled latch, the wait-cursor count
//   threads/     the cooperative threads, Thread, Semaphore,
//                CriticalSection, Mutex, the stack checker,
//                the task through which the main loop yields
//                to them
//   loop/        the main loop, its views, pollables,
//                shutdown tasks, Timer
//   glue/        small entry points of compiled code
//                (conversions, nil raise, string fields)
//   linking/     the entry-point table: its assembly, the
//                record the build makes of it and its name
//                index, the rows added at run time, the
//                name map;
//                Declare's libraries bound by name
//   resources/   the image's resources and window icons
//   image/       the image loader and linker, the version
//                record
//   app/         Application, ConsoleApplication and its
//                standard streams, the application's
//                pollable objects, quitting, unhandled
//                exceptions
//   plugins/     the plug-in host, its records and the runtime queries
//   debugger/    the link to the development environment's
//                debugger
//   startup/     RuntimeInit and the image's start-up protocol
//
// The runtime's side of the object model's registrations: the object model
// reaches the entry-point table (the class and function registries add and
// look up entry points) and the image's code range (the exception walk)
// through objects/core/EntryPointHooks.h. Called once at start-up
// (src/Startup.cpp).
#pragma once

void InstallObjectModelHooks();
