// A host or editor compiled as C sees the same records as the plug-in.
#include <gtest/gtest.h>

#include <cstddef>

#include "glyphwright/platform/host_api/editor_bundle.h"
#include "glyphwright/platform/host_api/filter_interface.h"

extern "C" {
// These functions are defined in the C file, which is built as C. Declaring them extern "C" lets
// them link by their plain C names.
std::size_t GwCSizeOfFilterRecord(void);
std::size_t GwCOffsetOfDescriptorParameters(void);
std::size_t GwCOffsetOfHaveMask(void);
std::size_t GwCSizeOfLayerRecord(void);
std::size_t GwCSizeOfHostVersion(void);
int GwCEntryPointDeclared(void);
}

// Each size and offset reported by the C build must equal the C++ one. The layer record and host
// version must also match fixed byte sizes.
TEST(CInterfaceTest, RecordsHaveTheSameLayoutInC) {
    EXPECT_EQ(GwCSizeOfFilterRecord(), sizeof(FilterRecord));
    EXPECT_EQ(GwCOffsetOfHaveMask(), offsetof(FilterRecord, haveMask));
    EXPECT_EQ(GwCOffsetOfDescriptorParameters(), offsetof(FilterRecord, descriptorParameters));
    EXPECT_EQ(GwCSizeOfLayerRecord(), 296u);
    EXPECT_EQ(GwCSizeOfHostVersion(), 12u);
    EXPECT_EQ(GwCEntryPointDeclared(), 1);
}
