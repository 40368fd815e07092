/* Classes of the application's own, made the way compiled code makes them:
 * a root class Animal and a class Dog derived from it, each with an
 * initializer, a destructor and a finalizer that print what they do. A
 * Dog's destructor releases the Animal it holds in a field, so that the
 * order of nested destructions shows; class tests and casts are checked
 * both ways. */
#include "QNRuntime.h"
#include "objects/exceptions/HandlerBlock.h"

QN_LIBC(int, printf, (const char*, ...));

/* Every object starts with the runtime's six-word header. */
typedef struct Animal {
  RuntimeObject header;
  int32_t id;
} Animal;

typedef struct Dog {
  Animal animal;
  Animal* friendOf;  /* released by the Dog's destructor */
} Dog;

void* CreateInstance(RuntimeClass* c);
void RuntimeLockObject(void* o);
void RuntimeLockUnlockObjects(void* newObject, void* oldObject);
int32_t RuntimeObjectIsa(void* o, RuntimeClass* c);
void* RuntimeCheckCast(void* o, RuntimeClass* c);

/* RuntimeCheckCast inside a protected region, as compiled code calls it:
 * after the call comes a handler block (a jump over it, the handler mark
 * 0x411, the frame offset of the local that receives the exception) whose
 * first instruction restores the stack pointer. Both paths meet after it;
 * *caught receives the exception (one reference) or nil. */
void* TryCheckCast(void* o, RuntimeClass* c, void** caught);
__asm__(
    ".text\n"
    "TryCheckCast:\n"
    "  pushl %ebp\n"
    "  movl %esp, %ebp\n"
    "  subl $24, %esp\n"
    "  movl $0, -4(%ebp)\n"      /* the exception local */
    "  movl %esp, -8(%ebp)\n"    /* the stack pointer the handler restores */
    "  pushl 12(%ebp)\n"
    "  pushl 8(%ebp)\n"
    "  call RuntimeCheckCast\n"
    "  addl $8, %esp\n"
    QN_ASM_HANDLER_HEAD(14, -4)
    "  .byte 0x8B, 0xA5\n"       /* movl -8(%ebp), %esp */
    "  .long -8\n"
    "  movl 16(%ebp), %ecx\n"
    "  movl -4(%ebp), %edx\n"
    "  movl %edx, (%ecx)\n"
    "  leave\n"
    "  ret\n");

static int32_t gNextId;

static void AnimalInit(void* self) {
  ((Animal*)self)->id = ++gNextId;
  lib_printf("init Animal %d\n", ((Animal*)self)->id);
}
static void AnimalDestroy(void* self) { lib_printf("destroy Animal %d\n", ((Animal*)self)->id); }
static void AnimalFinal(void* self) { lib_printf("finalize Animal %d\n", ((Animal*)self)->id); }
static void DogInit(void* self) { lib_printf("init Dog %d\n", ((Animal*)self)->id); }
static void DogDestroy(void* self) {
  Dog* dog = (Dog*)self;
  lib_printf("destroy Dog %d\n", dog->animal.id);
  RuntimeUnlockObject(dog->friendOf);
}
static void DogFinal(void* self) { lib_printf("finalize Dog %d\n", ((Animal*)self)->id); }

static void Check(const char* what, int32_t got, int32_t expected) {
  lib_printf("%s: %s\n", what, got == expected ? "ok" : "WRONG");
}

void AppMain(void) {
  RuntimeInit();
  RuntimeClass* animal = RuntimeNewClass(0, 0, 0, 0, 0, 0);
  animal->className = (QNString*)QN_STRING("Animal");
  animal->instanceSize = sizeof(Animal);
  animal->initializer = (ObjectRoutine)AnimalInit;
  animal->destructor = (ObjectRoutine)AnimalDestroy;
  animal->finalizer = (ObjectRoutine)AnimalFinal;
  RuntimeClass* dog = RuntimeNewClass(animal, 0, 0, 0, 0, 0);
  dog->className = (QNString*)QN_STRING("Dog");
  dog->instanceSize = sizeof(Dog);
  dog->initializer = (ObjectRoutine)DogInit;
  dog->destructor = (ObjectRoutine)DogDestroy;
  dog->finalizer = (ObjectRoutine)DogFinal;

  Dog* rex = (Dog*)RuntimeNewObject(dog);
  Animal* cat = (Animal*)CreateInstance(animal);
  Check("Dog is an Animal", RuntimeObjectIsa(rex, animal), 1);
  Check("Dog is a Dog", RuntimeObjectIsa(rex, dog), 1);
  Check("Animal is not a Dog", RuntimeObjectIsa(cat, dog), 0);

  Animal* asAnimal = (Animal*)RuntimeCheckCast(rex, animal);
  Check("cast Dog to Animal", asAnimal == &rex->animal && rex->animal.header.refCount == 2, 1);
  RuntimeUnlockObject(asAnimal);
  void* caught = 0;
  void* asDog = TryCheckCast(cat, dog, &caught);
  Check("cast Animal to Dog", asDog == 0 && cat->header.refCount == 1, 1);
  const RuntimeClass* caughtClass = caught ? QNClassOf((void*)caught) : 0;
  lib_printf("caught %s\n", caughtClass ? QN_TEXT(caughtClass->className) : "nothing");
  RuntimeUnlockObject(caught);

  /* rex takes the only reference to cat; assigning rex to itself keeps it. */
  rex->friendOf = 0;
  RuntimeLockUnlockObjects(cat, rex->friendOf);
  rex->friendOf = cat;
  RuntimeUnlockObject(cat);
  RuntimeLockUnlockObjects(rex, rex);
  Check("self-assignment keeps the count", rex->animal.header.refCount, 1);

  lib_printf("releasing Dog %d\n", rex->animal.id);
  RuntimeUnlockObject(rex);
  lib_printf("released\n");
  RuntimeExit();
}
