// The cut-filter band table.

#include <gtest/gtest.h>

#include "WidgetsFixture.h"
#include "widgets/MyPEQHpLp.h"

namespace {

class MyPEQHpLpTest : public WidgetsFormTest {};

}  // namespace
