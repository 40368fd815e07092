// What is where in this layer. Its sub-folders are listed lowest first: a
// file includes headers of its own sub-folder and of those before it, never
// of one after it, and calls keep the same order (tests/layers/
// subfolders.txt, checked by the layer tests).
//
//   NetLayer (its registrations below);
//   core/        the bound table of socket functions, the
//                layer's start, its hold on owner events and
//                its error codes, SocketCore, the poll list
//                and its walk, the PollingTask, what a socket
//                needs of its owner object (SocketOwner.h, an
//                interface the socket classes implement)
//   interfaces/  network interfaces, name lookups, the PPP
//                stubs, the NetworkInterface and Network
//                classes
//   tcp/         TCPSocket, TCPSocketPosix (TCP and local
//                mode), TCPSocketDelegate, the ServerSocket
//                listener's pool (TCPSocketPool)
//   udp/         UDPSocket, UDPSocketPosix, the datagram
//                records
//   ipc/         IPCSocket, the inter-process socket at a
//                socket file, and its IPCSocketDelegate
//   objects/     the dialect's SocketCore, TCPSocket, Socket,
//                ServerSocket, IPCSocket, UDPSocket and
//                Datagram classes: their entry points (those
//                of plug-ins too), descriptions and events
//   serial/      the bound table of terminal functions, the
//                devices on termios (SerialDevice), the
//                Serial and SerialPort classes, the list of
//                ports, their poll (handed to the PollingTask
//                as a port opens) and its hold
//
// The networking layer's side of the runtime's registrations: its start and
// end, the main loop's polls (runtime/core/UpperLayers.h), and the debugger's
// hold on socket events while it has the program stopped
// (runtime/debugger/DebuggerStopHolds.h). Called once at start-up
// (src/Startup.cpp).
#pragma once

void RegisterNetLayer();
