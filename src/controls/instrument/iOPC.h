#pragma once
// The OPC item list every instrument control carries (kept under this name for its users).

#include "controls/instrument/iOPCItem.h"
