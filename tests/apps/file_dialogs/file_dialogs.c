/* The file dialogs as compiled code uses them. QN_DIALOG says which one the
 * application shows; the driver (tests/e2e/test_file_dialogs.py) answers it
 * with the keyboard and checks what the application printed:
 *   open      an OpenDialog with a filter of two registered file types and
 *             InitialDirectory QN_DIALOG_FOLDER; prints the chosen path,
 *             whether Result holds it, and the working directory after;
 *   save      GetSaveFolderItem with a suggested name;
 *   folder    SelectFolder;
 *   getopen   GetOpenFolderItem with an empty filter;
 *   abstract  ShowModal of the abstract FolderItemDialog class. */
#include "QNRuntime.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));
QN_LIBC(char*, getenv, (const char*));
QN_LIBC(char*, getcwd, (char*, unsigned));
QN_LIBC(int, strcmp, (const char*, const char*));

void RuntimeRegisterFileType(const QNString* name, const QNString* creator,
                             const QNString* type, const QNString* extensions);
void* FolderItemFromPath(const char* path);
const QNString* fileAbsolutePathGetter(void* item, int32_t unused);
void* FolderItemDialogShowModal(void* dialog);
void* RuntimeGetOpenFolderItem(const QNString* filter);
void* RuntimeGetSaveFolderItem(const QNString* filter, const QNString* defaultName);
void* RuntimeSelectFolder(void);

static void SetProperty(void* object, const char* name, const void* value) {
  PropertyEntry* p = QNFindProperty(object, name);
  if (p) ((void (*)(void*, int32_t, const void*))p->setter)(object, p->parameter, value);
}

/* Prints the chosen item's path (or nil) and releases it. */
static void PrintChosen(const char* label, void* item) {
  if (!item) {
    lib_printf("%s nil\n", label);
  } else {
    const QNString* path = fileAbsolutePathGetter(item, 0);
    lib_printf("%s [%s]\n", label, path ? QN_TEXT(path) : "");
    RuntimeUnlockString(path);
    RuntimeUnlockObject(item);
  }
}

static void* NewDialog(const QNString* className) {
  return RuntimeNewObject(RuntimeLookupClass(className));
}

static void OpenDialog(void) {
  void* dialog = NewDialog(QN_STRING("OpenDialog"));
  SetProperty(dialog, "Title", QN_STRING("Choose a text file"));
  SetProperty(dialog, "Filter", QN_STRING("Text;Pictures"));
  const char* folder = lib_getenv("QN_DIALOG_FOLDER");
  void* initial = folder ? FolderItemFromPath(folder) : 0;
  SetProperty(dialog, "InitialDirectory", initial);
  RuntimeUnlockObject(initial);
  lib_printf("Left %d Top %d\n", QNGetIntProperty(dialog, "Left"), QNGetIntProperty(dialog, "Top"));
  lib_fflush(0);
  void* chosen = FolderItemDialogShowModal(dialog);
  void* result = QNGetObjectProperty(dialog, "Result");
  lib_printf("Result holds it %d\n", result == chosen);
  RuntimeUnlockObject(result);
  PrintChosen("chosen", chosen);
  char cwd[1024];
  lib_printf("cwd [%s]\n", lib_getcwd(cwd, sizeof cwd) ? cwd : "");
  RuntimeUnlockObject(dialog);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  RuntimeRegisterFileType(QN_STRING("Text"), QN_STRING("ttxt"), QN_STRING("TEXT"),
                          QN_STRING("txt;.text"));
  RuntimeRegisterFileType(QN_STRING("Pictures"), QN_STRING("????"), QN_STRING("PNGf"),
                          QN_STRING("png"));
  const char* which = lib_getenv("QN_DIALOG");
  if (!which) which = "open";
  if (!lib_strcmp(which, "open")) {
    OpenDialog();
  } else if (!lib_strcmp(which, "save")) {
    PrintChosen("saved as", RuntimeGetSaveFolderItem(QN_STRING("Text"), QN_STRING("draft.txt")));
  } else if (!lib_strcmp(which, "folder")) {
    PrintChosen("folder", RuntimeSelectFolder());
  } else if (!lib_strcmp(which, "getopen")) {
    PrintChosen("opened", RuntimeGetOpenFolderItem(QN_STRING("")));
  } else if (!lib_strcmp(which, "abstract")) {
    void* dialog = NewDialog(QN_STRING("FolderItemDialog"));
    void* chosen = FolderItemDialogShowModal(dialog);
    lib_printf("abstract nil %d\n", chosen == 0);
    RuntimeUnlockObject(chosen);
    RuntimeUnlockObject(dialog);
  }
  lib_fflush(0);
  RuntimeExit();
}
