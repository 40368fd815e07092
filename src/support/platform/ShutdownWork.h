// Work that support code needs done when the application has finished
// (closing files, removing temporary files). The support library cannot
// see the runtime's shutdown tasks, so the runtime fills a registrar at
// start-up that turns each piece of work into one of its tasks. Without a
// registrar the work is not scheduled here: the owners also run it at exit.
#pragma once

typedef void (*ShutdownWork)();
typedef void (*ShutdownWorkRegistrar)(ShutdownWork work);

void SetShutdownWorkRegistrar(ShutdownWorkRegistrar registrar);
// Hands the work to the registrar, when there is one; answers whether it
// was scheduled.
bool RegisterShutdownWork(ShutdownWork work);
