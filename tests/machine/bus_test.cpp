#include "machine_memory.h"

using Bus = MachineMemory;

namespace {
struct PageWrite {
    int32_t page;
    int32_t address;
    int32_t value;
};
std::vector<PageWrite> page_writes;
void record_page_write(int32_t page, int32_t address, int32_t value) {
    page_writes.push_back({page, address, value});
}
}  // namespace

TEST_F(Bus, InternalRamIsEightKilobytesOfPlainMemory) {
    write(0x0000, 0x12);
    write(0x0800, 0x34);
    write(0x1FFF, 0x56);
    EXPECT_EQ(read(0x0000), 0x12);
    EXPECT_EQ(read(0x0800), 0x34);
    EXPECT_EQ(read(0x1FFF), 0x56);
    EXPECT_EQ(read(0x07FF), 0x00);
}

TEST_F(Bus, OnlyTheLowByteOfAWriteCounts) {
    write(0x0010, 0x1234);
    EXPECT_EQ(CpuSpace[0x0010], 0x34);
    EXPECT_EQ(CpuSpace[0x0011], 0x00);
}

TEST_F(Bus, SoundRegistersAreMemoryWhileSoundIsOff) {
    struct Case {
        uint32_t address;
        uint8_t written;
        uint8_t read_back;
    } cases[] = {
        {0x4000, 0x3F, 0x3F}, {0x4013, 0x81, 0x81}, {0x4015, 0x0F, 0x0F},
        {0x4018, 0x55, 0x00}, {0x5000, 0x55, 0x00}, {0x5FFF, 0x55, 0x00},
    };
    for (const Case& c : cases) {
        write(c.address, c.written);
        EXPECT_EQ(read(c.address), c.read_back) << std::hex << c.address;
    }
    EXPECT_EQ(CpuSpace[0x4018], 0);  // writes above $4017 are dropped
    EXPECT_EQ(read(0x4014), 0x40);   // the DMA port reads as its high byte
}

TEST_F(Bus, CartridgeRamUnlessTheMapperClaimsThePage) {
    write(0x6000, 0x11);
    write(0x7FFF, 0x22);
    EXPECT_EQ(read(0x6000), 0x11);
    EXPECT_EQ(read(0x7FFF), 0x22);

    page_writes.clear();
    set_page_write_handler(7, record_page_write);
    write(0x7001, 0x1AB);
    EXPECT_EQ(CpuSpace[0x7001], 0x00);
    ASSERT_EQ(page_writes.size(), 1u);
    EXPECT_EQ(page_writes[0].page, 7);
    EXPECT_EQ(page_writes[0].address, 0x7001);
    EXPECT_EQ(page_writes[0].value, 0xAB);
    set_page_write_handler(7, nullptr);
}

TEST_F(Bus, ProgramRomWritesReachOnlyTheMapper) {
    CpuSpace[0x8000] = 0x4C;
    CpuSpace[0xFFFF] = 0x80;
    write(0x8000, 0x00);
    write(0xFFFF, 0x00);
    EXPECT_EQ(read(0x8000), 0x4C);
    EXPECT_EQ(read(0xFFFF), 0x80);

    page_writes.clear();
    set_page_write_handler(15, record_page_write);
    write(0xF123, 0x05);
    EXPECT_EQ(CpuSpace[0xF123], 0x00);
    ASSERT_EQ(page_writes.size(), 1u);
    EXPECT_EQ(page_writes[0].page, 15);
    EXPECT_EQ(page_writes[0].address, 0xF123);
    set_page_write_handler(15, nullptr);
}
