// The running program reads a Creatures 3 brain into the storage of the readings its windows have let
// go: the session, the main window's tabs and every Brain Scan window hold only the readings they show,
// so after the first few readings none is made in fresh lists. A holder that kept every reading would
// leave the pool empty, and every reading would build its brain anew.

#include "BrainStandinFixture.h"

#include "engine/c3/BrainStorage.h"

namespace {

class BrainStorageInTheProgram : public BrainStandinFixture {};

TEST_F(BrainStorageInTheProgram, ReadingsReuseTheStorageTheWindowsLetGo) {
    ASSERT_TRUE(StartCreatures3()) << standin.Error();
    ShowBrainTab();
    BrainPanel* scan = OpenBrainScan();
    ASSERT_NE(scan, nullptr);
    ASSERT_TRUE(WaitFor([&] { return ShowsABrain() && ShowsABrain(scan); }));

    const std::shared_ptr<BrainStoragePool>& pool = BrainStoragePool::Shared();
    const std::uint64_t reusesBefore = pool->Reuses();
    const std::uint64_t sequenceBefore = session->Latest()->sequence;
    // Enough readings that each holder has let several go.
    ASSERT_TRUE(WaitFor([&] { return session->Latest()->sequence >= sequenceBefore + 12; }));
    const std::uint64_t readings = session->Latest()->sequence - sequenceBefore;
    const std::uint64_t reuses = pool->Reuses() - reusesBefore;

    // Each reading takes its brain's storage from the pool once; one or two may find it empty while the
    // holders change over, never most of them.
    EXPECT_GE(reuses + 2, readings) << reuses << " of " << readings << " readings reused storage";
    EXPECT_LE(pool->HeldBrains(), pool->MaxBrains());
    // What the windows show is still whole.
    EXPECT_TRUE(ShowsABrain());
    EXPECT_TRUE(ShowsABrain(scan));
}

} // namespace
