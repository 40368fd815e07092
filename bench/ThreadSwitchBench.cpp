// A switch between two dialect threads that yield to each other, against a
// ping-pong of two POSIX threads through a mutex and a condition variable
// per thread: bench/bench_thread_switch [switches] (through qemu-i386 where
// i386 programs do not run natively)
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/EventHandlers.h"
#include "runtime/threads/Semaphore.h"
#include "runtime/threads/StackChecker.h"
#include "runtime/threads/Thread.h"

namespace {

double Seconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

long gRounds;
int gFinished;
long gYields;
long gSwitches;  // yields after which the other thread had run
RuntimeObject* gLast;
RuntimeObject* gDone;

// Each yield hands the baton to the other thread: the main thread waits in
// a Semaphore, so the two alternate.
void YieldingRun(RuntimeObject* self) {
  for (long i = 0; i < gRounds; ++i) {
    gLast = self;
    YieldToNextThread();
    ++gYields;
    if (gLast != self) ++gSwitches;
  }
  if (++gFinished == 2) semaphore_release(gDone);
}

double DialectThreads(long switches) {
  gRounds = switches / 2;
  RuntimeObject* threads[2];
  for (RuntimeObject*& t : threads) {
    t = DefinitionNewInstance(ThreadClassDefinition());
    RuntimeInstallInstanceEventHandler(t, string("Run").ExtractStringStorage(),
                                       (void*)YieldingRun);
    ThreadSetPriority(t, 0, 1);
  }
  gDone = DefinitionNewInstance(SemaphoreClassDefinition());
  Semaphore_Signal(gDone);
  double start = Seconds();
  threadRun(threads[0]);
  threadRun(threads[1]);
  Semaphore_Signal(gDone);  // waits until both have finished
  double seconds = Seconds() - start;
  for (RuntimeObject* t : threads) RuntimeUnlockObject(t);
  RuntimeUnlockObject(gDone);
  return seconds;
}

struct PingPong {
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t turnOf[2] = {PTHREAD_COND_INITIALIZER, PTHREAD_COND_INITIALIZER};
  int turn = 0;
  long rounds = 0;
  long passes = 0;
};

struct Player {
  PingPong* game;
  int me;
};

void* Play(void* arg) {
  Player* p = static_cast<Player*>(arg);
  PingPong* g = p->game;
  pthread_mutex_lock(&g->mutex);
  for (long i = 0; i < g->rounds; ++i) {
    while (g->turn != p->me) pthread_cond_wait(&g->turnOf[p->me], &g->mutex);
    ++g->passes;
    g->turn = 1 - p->me;
    pthread_cond_signal(&g->turnOf[1 - p->me]);
  }
  pthread_mutex_unlock(&g->mutex);
  return nullptr;
}

double PosixPingPong(long switches, long* passes) {
  PingPong game;
  game.rounds = switches / 2;
  Player players[2] = {{&game, 0}, {&game, 1}};
  pthread_t ids[2];
  double start = Seconds();
  for (int i = 0; i < 2; ++i) pthread_create(&ids[i], nullptr, Play, &players[i]);
  for (pthread_t id : ids) pthread_join(id, nullptr);
  *passes = game.passes;
  return Seconds() - start;
}

}  // namespace

int main(int argc, char** argv) {
  long switches = argc > 1 ? atol(argv[1]) : 200000;
  QUILInitStackChecker(0x40000);  // the main thread's slots, as at start-up
  double ours = DialectThreads(switches);
  long passes = 0;
  double peer = PosixPingPong(switches, &passes);
  printf("dialect threads, YieldToNextThread   %8ld switches in %7.3f s  %8.2f us each\n",
         gSwitches, ours, ours / gSwitches * 1e6);
  printf("pthreads, mutex + condition variable %8ld switches in %7.3f s  %8.2f us each\n",
         passes, peer, peer / passes * 1e6);
  // A yield that came back to its own thread would flatter the figure:
  // only those after which the other thread had run count as switches.
  printf("yields that switched: %ld of %ld\n", gSwitches, gYields);
  printf("ratio thread_switch %.3f\n", (ours / gSwitches) / (peer / passes));
  return 0;
}
