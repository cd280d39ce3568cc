/*
 * Checks how the state of network interfaces becomes an answer: not reachable, local network or
 * carrier. classifyInterfaces() is tested alone on written-out states. SystemReachability then
 * reads a temporary folder laid out as Linux does it, one folder per interface with type, flags
 * and operstate files. Being forced offline, by a call or an environment variable, goes before
 * what that folder says.
 */
#include <gmock/gmock.h>

#include <cstdlib>

#include "engine/services/reachability_system.h"
#include "engine/services/recorders.h"
#include "engine/services/services.h"
#include "tests/engine/services/temp_dir.h"
#include "tests/support/engine_test.h"

using namespace engine;
using NR = NetworkReachability;

namespace {

struct ClassifyCase {
    const char* label;
    std::vector<NetworkInterfaceState> interfaces;
    NR expected;
};

// The fields are name, hardware type, flags and operating state. The Ethernet entries show that
// two things must hold: the lowest flag bit (0x1003 against 0x1002) and a state that is not
// "down". A state of "unknown" still counts as up, as the ppp and tunnel cases expect.
const NetworkInterfaceState kLoopback{"lo", 772, 0x9, "unknown"};
const NetworkInterfaceState kEthernetUp{"eth0", 1, 0x1003, "up"};
const NetworkInterfaceState kEthernetNoCable{"eth0", 1, 0x1003, "down"};
const NetworkInterfaceState kEthernetSwitchedOff{"eth0", 1, 0x1002, "down"};
// Shares hardware type 1 with Ethernet but must count as carrier, so the type alone cannot decide.
const NetworkInterfaceState kWwanUp{"wwan0", 1, 0x1091, "up"};
const NetworkInterfaceState kPppUp{"ppp0", 512, 0x1091, "unknown"};
// Differs from kTunnelUp just in name and type, yet this one is carrier and the tunnel counts as
// local network.
const NetworkInterfaceState kRawIpUp{"mobile", 519, 0x1091, "unknown"};
const NetworkInterfaceState kTunnelUp{"tun0", 65534, 0x1091, "unknown"};
const NetworkInterfaceState kIfbDown{"ifb0", 1, 0x82, "down"};

class Classify : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(Classify, UpInterfacesOtherThanLoopbackMakeTheInternetReachable) {
    EXPECT_EQ(classifyInterfaces(GetParam().interfaces), GetParam().expected);
}

// In lanWinsOverCarrier the carrier comes first in the list, so taking the first usable interface
// would give the wrong answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, Classify,
    ::testing::Values(ClassifyCase{"nothing", {}, NR::NotReachable},
                      ClassifyCase{"onlyLoopback", {kLoopback}, NR::NotReachable},
                      ClassifyCase{"ethernet", {kLoopback, kEthernetUp}, NR::ReachableViaLocalAreaNetwork},
                      ClassifyCase{"cableOut", {kLoopback, kEthernetNoCable}, NR::NotReachable},
                      ClassifyCase{"switchedOff", {kEthernetSwitchedOff, kIfbDown}, NR::NotReachable},
                      ClassifyCase{"wwan", {kLoopback, kWwanUp}, NR::ReachableViaCarrierDataNetwork},
                      ClassifyCase{"ppp", {kPppUp}, NR::ReachableViaCarrierDataNetwork},
                      ClassifyCase{"rawIp", {kRawIpUp}, NR::ReachableViaCarrierDataNetwork},
                      ClassifyCase{"lanWinsOverCarrier", {kWwanUp, kEthernetUp}, NR::ReachableViaLocalAreaNetwork},
                      ClassifyCase{"tunnel", {kTunnelUp}, NR::ReachableViaLocalAreaNetwork}),
    [](const auto& param) { return std::string(param.param.label); });

class SystemReachabilityTest : public testsupport::EngineTest {
  protected:
    testsupport::TempDir dir{"pl-net-"};

    // Writes the three files in the form the reader has to cope with: a decimal type, flags in hex
    // with 0x, and a newline after each. Calling it again for the same name replaces that
    // interface.
    void addInterface(const NetworkInterfaceState& i) {
        char flags[16];
        std::snprintf(flags, sizeof flags, "0x%x\n", i.flags);
        testsupport::writeText(dir.path() / i.name / "type", std::to_string(i.hardwareType) + "\n");
        testsupport::writeText(dir.path() / i.name / "flags", flags);
        testsupport::writeText(dir.path() / i.name / "operstate", i.operState + "\n");
    }
};

TEST_F(SystemReachabilityTest, ReadsTheInterfaceFolderAfreshAtEachCall) {
    addInterface(kLoopback);
    addInterface(kEthernetNoCable);
    SystemReachability reachability(dir.path().string());
    EXPECT_EQ(reachability.internetReachability(), NR::NotReachable);
    // The same object is asked again, so an answer remembered from the first call would fail the
    // next check.
    testsupport::writeText(dir.path() / "eth0" / "operstate", "up\n");  // cable plugged in
    EXPECT_EQ(reachability.internetReachability(), NR::ReachableViaLocalAreaNetwork);
    auto read = reachability.readInterfaces();
    ASSERT_EQ(read.size(), 2u);
    // lo was added first but eth0 is expected first, so the list comes back ordered by name.
    EXPECT_EQ(read[0].name, "eth0");
    EXPECT_EQ(read[0].flags, 0x1003u);
    EXPECT_EQ(read[1].hardwareType, 772);
}

TEST_F(SystemReachabilityTest, ForcedOfflineWinsOverAnUpInterface) {
    addInterface(kEthernetUp);
    SystemReachability reachability(dir.path().string());
    reachability.setForceOffline(true);
    EXPECT_EQ(reachability.internetReachability(), NR::NotReachable);
    // Taking the force away brings back the answer from the folder, so forcing offline leaves
    // nothing behind.
    reachability.setForceOffline(false);
    EXPECT_EQ(reachability.internetReachability(), NR::ReachableViaLocalAreaNetwork);
}

// warns marks a value that is neither a yes nor a no: it leaves the game online and is logged
// once.
struct EnvCase {
    const char* value;
    bool offline;
    bool warns;
};

class OfflineVariable : public SystemReachabilityTest, public ::testing::WithParamInterface<EnvCase> {
  protected:
    // The variable belongs to the whole process and would otherwise force later tests offline.
    ~OfflineVariable() override { ::unsetenv("PORTLUMEN_OFFLINE"); }
};

TEST_P(OfflineVariable, ForcesOfflineWhenItSaysYes) {
    // With an interface up, the variable is the one thing that can make the answer NotReachable.
    addInterface(kEthernetUp);
    ::setenv("PORTLUMEN_OFFLINE", GetParam().value, 1);
    // Made after the variable is set, since forceOffline() must already be right without any
    // further call.
    SystemReachability reachability(dir.path().string());
    EXPECT_EQ(reachability.forceOffline(), GetParam().offline);
    EXPECT_EQ(reachability.internetReachability(),
              GetParam().offline ? NR::NotReachable : NR::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(log().countContaining("PORTLUMEN_OFFLINE"), GetParam().warns ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Values, OfflineVariable,
                         ::testing::Values(EnvCase{"1", true, false}, EnvCase{"TRUE", true, false},
                                           EnvCase{"yes", true, false}, EnvCase{"0", false, false},
                                           EnvCase{"", false, false}, EnvCase{"no", false, false},
                                           EnvCase{"perhaps", false, true}));

TEST_F(SystemReachabilityTest, AnEmptyInterfaceListCountsAsOnlineAndSaysSoOnce) {
    SystemReachability reachability(dir.path().string());
    // classifyInterfaces() calls an empty list not reachable, but here an empty list means nothing
    // could be read, so the answer leans to online. Two calls give one message.
    EXPECT_EQ(reachability.internetReachability(), NR::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(reachability.internetReachability(), NR::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(log().countContaining("no network interfaces could be read"), 1);
}

TEST_F(SystemReachabilityTest, WithoutTheFolderTheCLibraryIsAsked) {
    SystemReachability reachability((dir.path() / "missing").string());
    auto interfaces = reachability.readInterfaces();
    NR answer = reachability.internetReachability();
    // What the machine running the test has is not known, so the answer is compared with the
    // interfaces just read. With none, the online default applies.
    if (!interfaces.empty())
        EXPECT_EQ(answer, classifyInterfaces(interfaces));
    else
        EXPECT_EQ(answer, NR::ReachableViaLocalAreaNetwork);
}

TEST_F(SystemReachabilityTest, RecorderAnswersWhatTheTestSetsAndCountsQuestions) {
    auto& recorder = Services::current().use<ReachabilityRecorder>(NR::NotReachable);
    EXPECT_EQ(Services::current().reachability().internetReachability(), NR::NotReachable);
    recorder.setAnswer(NR::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Services::current().reachability().internetReachability(), NR::ReachableViaCarrierDataNetwork);
    // The count covers both questions asked through the service. Setting an answer does not add to
    // it.
    EXPECT_EQ(recorder.queries(), 2);
    EXPECT_STREQ(toString(NR::ReachableViaCarrierDataNetwork), "ReachableViaCarrierDataNetwork");
}

}  // namespace
