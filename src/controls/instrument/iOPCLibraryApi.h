#pragma once
/* The OPC client library's interface, as this program calls it.
 *
 * The library is a shared library of its own ("libiOPC2.so"), loaded at start-up from the
 * program's own folder or from the absolute path in RV350_OPC_LIBRARY, never from the current
 * folder. Without it the program runs without OPC. Each entry point below is looked up by its
 * exact name; a library may leave some out, and only the calls that need a missing one fail.
 *
 * Conventions of every entry point:
 * - C linkage, the platform's C calling convention; no C++ exception may leave the library, and
 *   none leaves the program's callbacks either.
 * - Strings are UTF-8, NUL-terminated. Strings going in belong to the caller and are only valid
 *   during the call. Strings coming out are handed to a string sink (a function and its context
 *   pointer) before the call returns; the library keeps ownership of what it hands over.
 * - A handle is a 32-bit signed integer; 0 is no handle.
 * - After every call the caller asks GetLastCallErrorString; an empty text (or no call of the
 *   sink) means the call succeeded, any other text is the failure shown to the user.
 * - Values are iOPCVariant records with the variant type codes: 0 empty, 1 null, 2 16-bit
 *   signed, 3 32-bit signed, 4 single, 5 double, 7 date-time (days since 30 December 1899),
 *   8 text, 11 Boolean (0 false, -1 true), 16 8-bit signed, 17 8-bit unsigned, 18 16-bit
 *   unsigned, 19 32-bit unsigned, 20 64-bit signed, 21 64-bit unsigned. Integer and Boolean
 *   types carry their value in `integer` (an unsigned 64-bit value as its bit pattern), the float
 *   types in `real`. A text value going in carries its text in `text`; a text value coming out
 *   (SignalGetData) has type 8 and its text is handed to the call's string sink.
 * - Callbacks are tables of function pointers with a context pointer, which the library passes
 *   back unchanged. The library copies the table; it may call it from any thread, until the
 *   subscription or group is removed. The program turns every callback into work on its own GUI
 *   thread and ignores contexts it no longer knows.
 */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct iOPCVariant {
    uint16_t type;
    int64_t integer;
    double real;
    const char* text;
} iOPCVariant;

typedef void (*iOPCStringSink)(void* context, const char* utf8);

typedef struct iOPCItemCallback {
    void* context;
    /* The library holds a new value for the subscription: the program then reads it with
     * SignalGetData, SignalGetTimeStamp and SignalGetQuality. */
    void (*DataChanged)(void* context);
} iOPCItemCallback;

typedef struct iOPCGroupCallback {
    void* context;
    /* Around one batch of new values delivered to the subscriptions of the group. */
    void (*BeforeGroupUpdate)(void* context, int32_t groupHandle);
    void (*AfterGroupUpdate)(void* context, int32_t groupHandle);
} iOPCGroupCallback;

/* A new subscription to itemName. An empty groupName means a subscription of its own on
 * serverName; otherwise it joins that group. requestedType 0 asks for the server's own type,
 * 8 for text. With suspended != 0 no values are delivered until SignalResume. */
typedef void (*iOPC_SignalAdd)(int32_t* handle, const char* computerName, const char* serverName,
                               const char* itemName, const char* groupName, int32_t updateRate,
                               uint8_t suspended, uint16_t requestedType,
                               const iOPCItemCallback* callback);
/* Ends a subscription: no callback for it after this returns. */
typedef void (*iOPC_SignalRemove)(int32_t handle);
typedef void (*iOPC_SignalSuspend)(int32_t handle);
typedef void (*iOPC_SignalResume)(int32_t handle);
/* Only the lowest byte of the answer is read. */
typedef void (*iOPC_SignalGetActive)(int32_t handle, int32_t* active);
typedef void (*iOPC_SignalGetUpdateSuspended)(int32_t handle, int32_t* suspended);
/* Writes a value to the server item; the echo arrives as a new value. */
typedef void (*iOPC_SignalSendData)(int32_t handle, const iOPCVariant* value);
/* Reads the server item now; the next three reads return that reading. */
typedef void (*iOPC_SignalGetDataNow)(int32_t handle);
typedef void (*iOPC_SignalGetData)(int32_t handle, iOPCVariant* value, iOPCStringSink sink,
                                   void* sinkContext);
typedef void (*iOPC_SignalGetTimeStamp)(int32_t handle, double* timeStamp);
/* The lowest 16 bits are the quality word; both bits of 0xC0 set means good. */
typedef void (*iOPC_SignalGetQuality)(int32_t handle, int32_t* quality);

typedef void (*iOPC_GroupAdd)(int32_t* handle, const char* name, const char* computerName,
                              const char* serverName, int32_t updateRate,
                              const iOPCGroupCallback* callback);
typedef void (*iOPC_GroupHandleCall)(int32_t handle); /* GroupDelete, GroupResume, GroupSuspend */
typedef void (*iOPC_GroupSetUpdateRate)(int32_t handle, int32_t updateRate);

typedef void (*iOPC_CloseAllServerConnections)(void);
typedef int32_t (*iOPC_ServerConnectionGetCount)(void);
typedef void (*iOPC_ServerConnectionGetName)(iOPCStringSink sink, void* sinkContext, int32_t index);
/* Non-zero for the first group manager of the process, which then calls ManagerDestroyed. */
typedef int32_t (*iOPC_ManagerCreated)(void);
typedef void (*iOPC_ManagerDestroyed)(void);
typedef void (*iOPC_GetLastCallErrorString)(iOPCStringSink sink, void* sinkContext);

/* Bound by name as well, though nothing calls them yet (their arguments are the library's):
 * SignalGetGroupHandle; EditorSessionStart, EditorSessionStop, EditorComputerBranchOpen,
 * EditorComputerBranchClose, EditorComputerBranchGetItemCount, EditorComputerBranchGetItemData,
 * EditorServerSetup, EditorServerGetCount, EditorServerGetData, EditorItemSetup,
 * EditorItemGetBrowseType, EditorItemSetPath, EditorItemGetBranchItems,
 * EditorItemGetQualifiedName; GroupGetCount, GroupGetHandleByName, GroupGetName,
 * GroupGetComputerName, GroupGetOPCServerName, GroupGetUpdateRate, GroupGetHandle;
 * ServerConnectionGetGroupCount, ServerConnectionGetGroupName, ServerConnectionReconnect,
 * ServerConnectionDisconnect; ManagerAddItem. */

#ifdef __cplusplus
}
#endif
