/*
 * Calls component methods by name with a loosely typed argument and checks which calls arrive. A
 * component publishes an operation table; invokeOperation looks the name up there, converts or
 * refuses the argument and reports whether the call was made. sendMessage does this for the
 * components of one object, and broadcastMessage for a whole subtree, both returning the number of
 * calls. Receivers record each call as text, so a test can compare name and value together.
 */
#include "engine/core/Operations.h"

#include <gtest/gtest.h>

#include "support/TestWorld.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

enum class Answer { Yes = 0, No = 1, Cancel = 2, Ok = 3 };

// Remembers the last call as "name(value)".
class Receiver : public Component {
public:
    std::vector<std::string> calls;

    void ping() { calls.push_back("ping()"); }
    void setFlag(bool b) { calls.push_back(std::string("setFlag(") + (b ? "true" : "false") + ")"); }
    void setLevel(int v) { calls.push_back("setLevel(" + std::to_string(v) + ")"); }
    // Written as whole tenths, so 2.5 becomes "25/10" and the text does not depend on how a float
    // is printed.
    void setSpeed(float v) { calls.push_back("setSpeed(" + std::to_string(static_cast<int>(v * 10)) + "/10)"); }
    void setName(const std::string& s) { calls.push_back("setName(" + s + ")"); }
    void setTitle(std::string s) { calls.push_back("setTitle(" + s + ")"); }
    // Recording green alone is enough to show that the colour arrived: 0.5 gives 50.
    void setTint(Color c) { calls.push_back("setTint(" + std::to_string(static_cast<int>(c.g * 100)) + ")"); }
    // The pointer may be null, which is recorded as "null".
    void pressed(GameObject* o) { calls.push_back("pressed(" + (o ? o->name() : std::string("null")) + ")"); }
    void answer(Answer a) { calls.push_back("answer(" + std::to_string(static_cast<int>(a)) + ")"); }

    const OperationTable* operations() const override { return &operationTable(); }
    static const OperationTable& operationTable() {
        // Built on first use and then shared by all receivers. The entries cover parameters taken
        // by value, by const reference, as a pointer and as an enum.
        static const auto table = OperationTable::of<Receiver>({
            {"ping", &Receiver::ping},
            {"setFlag", &Receiver::setFlag},
            {"setLevel", &Receiver::setLevel},
            {"setSpeed", &Receiver::setSpeed},
            {"setName", &Receiver::setName},
            {"setTitle", &Receiver::setTitle},
            {"setTint", &Receiver::setTint},
            {"pressed", &Receiver::pressed},
            {"answer", &Receiver::answer},
        });
        return table;
    }
};

// Inherits every operation of Receiver and adds one.
class LoudReceiver : public Receiver {
public:
    void shout() { calls.push_back("shout()"); }
    // Must be overridden along with the table; otherwise a lookup through the base class would use
    // Receiver's table and miss shout.
    const OperationTable* operations() const override { return &operationTable(); }
    static const OperationTable& operationTable() {
        // The second argument links to the base table, where names not found here are looked up
        // next.
        static const auto table = OperationTable::of<LoudReceiver>({{"shout", &LoudReceiver::shout}},
                                                                   &Receiver::operationTable());
        return table;
    }
};

class Silent : public Component {};

TEST(Operations, EachArgumentType) {
    testsupport::TestWorld world;
    GameObject& target = world.runtime().createObject("Target");
    GameObject& button = world.runtime().createObject("ButtonSave");
    Receiver& r = target.addComponent<Receiver>();
    struct Case {
        const char* name;
        Arg arg;
        bool called;
        const char* expected;
    };
    // An integer reaches the enum parameter as its value, so 2 arrives as Cancel. Text is not
    // parsed into a number, and a missing argument is refused when the operation needs one.
    const Case cases[] = {
        {"ping", {}, true, "ping()"},
        {"ping", Arg{5}, true, "ping()"},  // an argument to a parameterless operation is dropped
        {"setFlag", Arg{true}, true, "setFlag(true)"},
        {"setLevel", Arg{7}, true, "setLevel(7)"},
        {"setSpeed", Arg{2.5f}, true, "setSpeed(25/10)"},
        {"setSpeed", Arg{3}, true, "setSpeed(30/10)"},  // integers widen to numbers
        {"setName", Arg{std::string("Kel")}, true, "setName(Kel)"},
        {"setTitle", Arg{std::string("T")}, true, "setTitle(T)"},
        {"setTint", Arg{Color{0, 0.5f, 0}}, true, "setTint(50)"},
        {"pressed", Arg{&button}, true, "pressed(ButtonSave)"},
        {"answer", Arg{2}, true, "answer(2)"},
        {"setLevel", Arg{std::string("7")}, false, nullptr},  // wrong type: refused, logged
        {"setFlag", {}, false, nullptr},
        {"missing", {}, false, nullptr},
    };
    for (const auto& c : cases) {
        // One receiver serves all the cases, so the previous call has to be removed first.
        r.calls.clear();
        EXPECT_EQ(r.invokeOperation(c.name, c.arg), c.called) << c.name;
        // A null expected text marks a refused call, which must leave no trace in the receiver.
        if (c.expected) EXPECT_EQ(r.calls, (std::vector<std::string>{c.expected})) << c.name;
        else EXPECT_TRUE(r.calls.empty()) << c.name;
    }
}

TEST(Operations, TableRejectsDuplicates) {
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_THROW((OperationTable::of<Receiver>({{"x", &Receiver::ping}, {"x", &Receiver::setFlag}})),
                 std::invalid_argument);
}

TEST(Operations, DerivedTableChainsBase) {
    testsupport::TestWorld world;
    LoudReceiver& r = world.runtime().createObject("T").addComponent<LoudReceiver>();
    EXPECT_TRUE(r.invokeOperation("shout"));
    // setLevel is not in LoudReceiver's own entries, so this call succeeds through the chained
    // base table.
    EXPECT_TRUE(r.invokeOperation("setLevel", 3));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"shout()", "setLevel(3)"}));
}

TEST(Operations, SendReachesEveryComponentOfObjectOnly) {
    testsupport::TestWorld world;
    GameObject& target = world.runtime().createObject("Target");
    Receiver& a = target.addComponent<Receiver>();
    target.addComponent<Silent>();
    Receiver& b = target.addComponent<Receiver>();
    b.setEnabled(false);  // operations by name reach disabled components too
    GameObject& child = target.createChild("Child");
    Receiver& c = child.addComponent<Receiver>();
    // The result counts calls made, not components: a and b answer, while Silent has no such
    // operation and adds nothing.
    EXPECT_EQ(target.sendMessage("setLevel", 4), 2);
    EXPECT_EQ(a.calls.size(), 1u);
    EXPECT_EQ(b.calls.size(), 1u);
    EXPECT_TRUE(c.calls.empty()) << "without children the child is not reached";
    // A name that nobody knows is no error; the count is simply 0.
    EXPECT_EQ(target.sendMessage("nothingHasThis"), 0);
}

TEST(Operations, BroadcastReachesWholeSubtree) {
    testsupport::TestWorld world;
    GameObject& target = world.runtime().createObject("Target");
    GameObject& child = target.createChild("Child");
    GameObject& grand = child.createChild("Grand");
    child.setActive(false);  // inactive descendants are reached as well
    Receiver& r0 = target.addComponent<Receiver>();
    Receiver& r1 = child.addComponent<Receiver>();
    Receiver& r2 = grand.addComponent<Receiver>();
    Receiver& outside = world.runtime().createObject("Outside").addComponent<Receiver>();
    // Target, Child and Grand each have one receiver, which makes 3; the separate root is left
    // out.
    EXPECT_EQ(target.broadcastMessage("pressed", &target), 3);
    for (Receiver* r : {&r0, &r1, &r2}) EXPECT_EQ(r->calls, (std::vector<std::string>{"pressed(Target)"}));
    EXPECT_TRUE(outside.calls.empty());
}

}  // namespace
