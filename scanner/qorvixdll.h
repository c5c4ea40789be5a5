/* qorvixdll: inspects one executable file and reports four traits of it.
 *
 * ScanFile inspects the file at a zero-terminated path in the system's ANSI
 * code page and returns 1 when it is a PE image whose headers were accepted,
 * else 0. Each Check function returns one verdict (1 or 0) of the most
 * recently started ScanFile call, 0 before the first one. One scan at a time
 * per process; every function is cdecl and exported under its plain name.
 */
#ifndef QORVIXDLL_H
#define QORVIXDLL_H

#if defined(_WIN32)
#define QORVIX_CALL __cdecl
#define QORVIX_API
#elif defined(QORVIX_BUILDING)
#define QORVIX_CALL
#define QORVIX_API __attribute__((visibility("default")))
#else
#define QORVIX_CALL
#define QORVIX_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

QORVIX_API int QORVIX_CALL ScanFile(const char* path);
/* The file holds more than one executable image. */
QORVIX_API unsigned char QORVIX_CALL CheckMultiHead(void);
/* The image imports LoadLibraryA or GetProcAddress. */
QORVIX_API unsigned char QORVIX_CALL CheckExeLoader(void);
/* The image imports RegOpenKeyExA or RegCloseKey. */
QORVIX_API unsigned char QORVIX_CALL CheckRegEdit(void);
/* The image imports from wsock32.dll or ws2_32.dll. */
QORVIX_API unsigned char QORVIX_CALL CheckNetwork(void);

#ifdef __cplusplus
}
#endif

#endif /* QORVIXDLL_H */
