/* The application image's resources and options as the compiled code sees
 * them: the bytes of 'TEXT' resources, the Application's version
 * properties (from the version record, when the image has one) and the
 * default window icons (from the icon records). The end-to-end test links
 * this application with different resources, icons and version records. */
#include "QNRuntime.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, strncmp, (const char*, const char*, unsigned));
QN_LIBC(unsigned, strlen, (const char*));

typedef struct GList {
  void* data;
  struct GList* next;
  struct GList* prev;
} GList;
/* GTK's own functions, found among those the runtime has loaded (a
 * library name with a hyphen cannot be spelled as an assembler label). */
QN_LIBC(void*, dlsym, (void*, const char*));
#define GTK_FUNCTION(result, name, params) ((result(*) params)lib_dlsym(0, #name))

void RuntimeRegisterAppObject(void* app);
void* getAppObject(void);
const QNString* RuntimeGetTextFileFromResourceManager(uint16_t id);

static void PrintText(uint16_t id) {
  const QNString* text = RuntimeGetTextFileFromResourceManager(id);
  lib_printf("TEXT %d: %d bytes,", id, text ? text->mLength : 0);
  for (int32_t i = 0; text && i < text->mLength; ++i) lib_printf(" %02x", text->mBuffer[1 + i]);
  lib_printf("\n");
  RuntimeUnlockString(text);
}

static void PrintVersion(void* app) {
  static const char* const numbers[] = {"MajorVersion", "MinorVersion", "BugVersion",
                                        "StageCode", "NonReleaseVersion", "RegionCode"};
  static const char* const texts[] = {"ShortVersion", "LongVersion", "PackageInfo"};
  for (int i = 0; i < 6; ++i) {
    PropertyEntry* p = QNFindProperty(app, numbers[i]);
    if (!p) continue;
    lib_printf("%s %d\n", numbers[i], ((int32_t(*)(void*, int32_t))p->getter)(app, p->parameter));
  }
  for (int i = 0; i < 3; ++i) {
    PropertyEntry* p = QNFindProperty(app, texts[i]);
    if (!p) continue;
    const QNString* s = ((const QNString* (*)(void*, int32_t))p->getter)(app, p->parameter);
    lib_printf("%s \"%s\"\n", texts[i], s ? QN_TEXT(s) : "");
    RuntimeUnlockString(s);
  }
}

static void PrintIcons(void) {
  GList* icons = GTK_FUNCTION(GList*, gtk_window_get_default_icon_list, (void))();
  int (*width)(void*) = GTK_FUNCTION(int, gdk_pixbuf_get_width, (void*));
  int (*height)(void*) = GTK_FUNCTION(int, gdk_pixbuf_get_height, (void*));
  unsigned char* (*pixels)(void*) = GTK_FUNCTION(unsigned char*, gdk_pixbuf_get_pixels, (void*));
  lib_printf("icons:");
  for (GList* at = icons; at; at = at->next) {
    unsigned char* px = pixels(at->data);
    lib_printf(" %dx%d/%02x%02x%02x%02x", width(at->data), height(at->data), px[0], px[1], px[2],
               px[3]);
  }
  lib_printf("\n");
  GTK_FUNCTION(void, g_list_free, (GList*))(icons);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  PrintText(128);
  PrintText(129);
  RuntimeRegisterAppObject(0);
  void* app = getAppObject();
  PrintVersion(app);
  PrintIcons();
  RuntimeUnlockObject(app);
  RuntimeExit();
}
