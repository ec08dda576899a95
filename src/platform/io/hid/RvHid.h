#pragma once
// The entry points of librv350hid.so, the program's HID access library on Linux hidraw and
// sysfs. The device layer binds every one of them by name at run time, so this header gives the
// records, the status codes and one pointer type per entry point; the library defines the
// functions with C linkage.
//
// Handles are file descriptors (-1 when closed). Reports are byte 0 the report ID (0 when the
// device has no numbered reports), then the report's data. Texts of the device are UTF-16.

#include <errno.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int HidHandle;
typedef void* HDEVINFO;              // a snapshot of the present HID interfaces
typedef void* PHIDP_PREPARSED_DATA;  // the parsed report descriptor

typedef struct {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} GUID;

typedef struct {
    uint32_t Size;  // 12
    uint16_t VendorID;
    uint16_t ProductID;
    uint16_t VersionNumber;
} HIDD_ATTRIBUTES;

typedef struct {
    uint32_t cookie;
    uint32_t size;
    uint32_t RingBufferSize;
} HIDD_CONFIGURATION;

typedef uint16_t USAGE;

typedef struct {
    USAGE Usage;
    USAGE UsagePage;
    uint16_t InputReportByteLength;
    uint16_t OutputReportByteLength;
    uint16_t FeatureReportByteLength;
    uint16_t Reserved[17];
    uint16_t NumberLinkCollectionNodes;
    uint16_t NumberInputButtonCaps;
    uint16_t NumberInputValueCaps;
    uint16_t NumberInputDataIndices;
    uint16_t NumberOutputButtonCaps;
    uint16_t NumberOutputValueCaps;
    uint16_t NumberOutputDataIndices;
    uint16_t NumberFeatureButtonCaps;
    uint16_t NumberFeatureValueCaps;
    uint16_t NumberFeatureDataIndices;
} HIDP_CAPS;  // 64 bytes

typedef struct {
    USAGE LinkUsage;
    USAGE LinkUsagePage;
    uint16_t Parent;
    uint16_t NumberOfChildren;
    uint16_t NextSibling;
    uint16_t FirstChild;
    uint8_t CollectionType;
    uint8_t IsAlias;
    uint16_t Reserved;
    void* UserContext;
} HIDP_LINK_COLLECTION_NODE;

// The usage (or usage range) part shared by button and value capabilities.
typedef struct {
    USAGE UsageMin, UsageMax;
    uint16_t StringMin, StringMax;
    uint16_t DesignatorMin, DesignatorMax;
    uint16_t DataIndexMin, DataIndexMax;
} HIDP_RANGE;

typedef struct {
    USAGE UsagePage;
    uint8_t ReportID;
    uint8_t IsAlias;
    uint16_t BitField;
    uint16_t LinkCollection;
    USAGE LinkUsage;
    USAGE LinkUsagePage;
    uint8_t IsRange;
    uint8_t IsStringRange;
    uint8_t IsDesignatorRange;
    uint8_t IsAbsolute;
    uint16_t ReportCount;  // elements of the field this capability describes
    uint16_t Reserved2;
    uint32_t Reserved[9];
    HIDP_RANGE Range;  // when not a range, UsageMin/DataIndexMin hold the single usage/index
} HIDP_BUTTON_CAPS;

typedef struct {
    USAGE UsagePage;
    uint8_t ReportID;
    uint8_t IsAlias;
    uint16_t BitField;
    uint16_t LinkCollection;
    USAGE LinkUsage;
    USAGE LinkUsagePage;
    uint8_t IsRange;
    uint8_t IsStringRange;
    uint8_t IsDesignatorRange;
    uint8_t IsAbsolute;
    uint8_t HasNull;
    uint8_t Reserved;
    uint16_t BitSize;
    uint16_t ReportCount;
    uint16_t Reserved2[5];
    uint32_t UnitsExp;
    uint32_t Units;
    int32_t LogicalMin, LogicalMax;
    int32_t PhysicalMin, PhysicalMax;
    HIDP_RANGE Range;
} HIDP_VALUE_CAPS;

typedef struct {
    uint16_t DataIndex;
    uint16_t Reserved;
    union {
        uint32_t RawValue;
        uint8_t On;
    };
} HIDP_DATA;

typedef struct {
    USAGE Usage;
    USAGE UsagePage;
} USAGE_AND_PAGE;

typedef struct {
    uint8_t NumGlobalUnknowns;
    uint8_t Reserved[3];
    void* GlobalUnknowns;
    uint32_t Data[1];
} HIDP_EXTENDED_ATTRIBUTES;

typedef enum { HidP_Input = 0, HidP_Output = 1, HidP_Feature = 2 } HIDP_REPORT_TYPE;

typedef int32_t NTSTATUS;

#define HIDP_STATUS_SUCCESS ((NTSTATUS)0x00110000)
#define HIDP_STATUS_NULL ((NTSTATUS)0x80110001)
#define HIDP_STATUS_INVALID_PREPARSED_DATA ((NTSTATUS)0xC0110001)
#define HIDP_STATUS_INVALID_REPORT_TYPE ((NTSTATUS)0xC0110002)
#define HIDP_STATUS_INVALID_REPORT_LENGTH ((NTSTATUS)0xC0110003)
#define HIDP_STATUS_USAGE_NOT_FOUND ((NTSTATUS)0xC0110004)
#define HIDP_STATUS_VALUE_OUT_OF_RANGE ((NTSTATUS)0xC0110005)
#define HIDP_STATUS_BAD_LOG_PHY_VALUES ((NTSTATUS)0xC0110006)
#define HIDP_STATUS_BUFFER_TOO_SMALL ((NTSTATUS)0xC0110007)
#define HIDP_STATUS_INTERNAL_ERROR ((NTSTATUS)0xC0110008)
#define HIDP_STATUS_I8042_TRANS_UNKNOWN ((NTSTATUS)0xC0110009)
#define HIDP_STATUS_INCOMPATIBLE_REPORT_ID ((NTSTATUS)0xC011000A)
#define HIDP_STATUS_NOT_VALUE_ARRAY ((NTSTATUS)0xC011000B)
#define HIDP_STATUS_IS_VALUE_ARRAY ((NTSTATUS)0xC011000C)
#define HIDP_STATUS_DATA_INDEX_NOT_FOUND ((NTSTATUS)0xC011000D)
#define HIDP_STATUS_DATA_INDEX_OUT_OF_RANGE ((NTSTATUS)0xC011000E)
#define HIDP_STATUS_BUTTON_NOT_PRESSED ((NTSTATUS)0xC011000F)
#define HIDP_STATUS_REPORT_DOES_NOT_EXIST ((NTSTATUS)0xC0110010)
#define HIDP_STATUS_NOT_IMPLEMENTED ((NTSTATUS)0xC0110020)

// Device enumeration records.
typedef struct {
    uint32_t cbSize;
    GUID InterfaceClassGuid;
    uint32_t Flags;
    uintptr_t Reserved;  // the interface's index in its snapshot
} SP_DEVICE_INTERFACE_DATA;

typedef struct {
    uint32_t cbSize;
    GUID ClassGuid;
    uint32_t DevInst;  // stable while the device stays plugged in; new after a re-plug
    uintptr_t Reserved;
} SP_DEVINFO_DATA;

typedef struct {
    uint32_t cbSize;
    char DevicePath[1];  // zero-terminated, as long as the required size allows
} SP_DEVICE_INTERFACE_DETAIL_DATA_A;

#define DIGCF_PRESENT 0x02
#define DIGCF_DEVICEINTERFACE 0x10
// errno after a size query of SetupDiGetDeviceInterfaceDetailA that had no room.
#define RVHID_INSUFFICIENT_BUFFER ERANGE

// Registry property codes that the library answers from sysfs.
#define SPDRP_DEVICEDESC 0x00
#define SPDRP_HARDWAREID 0x01
#define SPDRP_COMPATIBLEIDS 0x02
#define SPDRP_SERVICE 0x04
#define SPDRP_CLASS 0x07
#define SPDRP_CLASSGUID 0x08
#define SPDRP_DRIVER 0x09
#define SPDRP_MFG 0x0B
#define SPDRP_FRIENDLYNAME 0x0C
#define SPDRP_LOCATION_INFORMATION 0x0D
#define SPDRP_BUSNUMBER 0x15
#define SPDRP_ENUMERATOR_NAME 0x16
#define REG_SZ 1
#define REG_DWORD 4
#define REG_MULTI_SZ 7

// Access modes of HidD_Open.
#define RVHID_ACCESS_NONE 0
#define RVHID_ACCESS_READ 1
#define RVHID_ACCESS_WRITE 2
#define RVHID_ACCESS_READWRITE 3

// One pointer type per entry point, named after the entry point with a T prefix.
#define RVHID_ENTRY(ret, name, args) typedef ret(*T##name) args;
#define RVHID_SETUP_ENTRY(ret, name, args) typedef ret(*T##name) args;
#include "platform/io/hid/RvHidEntries.inc"
#undef RVHID_ENTRY
#undef RVHID_SETUP_ENTRY

#ifdef __cplusplus
}
#endif
