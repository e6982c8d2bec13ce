/*
 * Checks key-value coding and observing on a small test node. Values are read and set through
 * dotted key paths. Observers on a key or a path are told of changes made between a will-change
 * and did-change pair. An observed path is followed again when an object along it is replaced, and
 * it fans out over every element of a list. The tests also cover suspending, removing and
 * lifetimes, including observers whose root or intermediate objects are destroyed.
 */
#include "glyphwright/platform/object.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gw::platform {
namespace {

// A small model: a node with a number, a child node and a list of nodes.
class Node : public Object {
public:
    int number = 0;
    std::shared_ptr<Node> child;
    ObjectList items;

    // Each setter wraps its assignment in a will/did pair, so observers hear of the change.
    // Setting the field directly, as some tests do, notifies no one.
    void setNumber(int value) {
        willChangeValueForKey("number");
        number = value;
        didChangeValueForKey("number");
    }
    void setChild(std::shared_ptr<Node> value) {
        willChangeValueForKey("child");
        child = std::move(value);
        didChangeValueForKey("child");
    }
    void setItems(ObjectList value) {
        willChangeValueForKey("items");
        items = std::move(value);
        didChangeValueForKey("items");
    }

    // Keys not named here go to the base class, so an unknown key such as "missing" gets whatever
    // Object returns.
    Value valueForKey(std::string_view key) override {
        if (key == "number") return number;
        // The child is wrapped as an object reference so that a key path can carry on through it.
        if (key == "child") return ObjectRef(child);
        if (key == "items") return items;
        return Object::valueForKey(key);
    }
    // Only "number" can be set through a key. It goes through setNumber, so setting a value by key
    // also notifies.
    void setValueForKey(const Value& value, std::string_view key) override {
        if (key == "number") return setNumber(value.toInt32());
        Object::setValueForKey(value, key);
    }
};

struct Recorder {
    std::vector<std::string> notices;
    // Each notice is recorded as "will" or "did" plus the key path. "=value" is added only when
    // the change carries a new value.
    KeyValueHandler handler() {
        return [this](const KeyValueChange& change) {
            notices.push_back((change.isPrior ? "will " : "did ") + change.keyPath +
                              (change.newValue.isNone() ? "" : "=" + std::to_string(change.newValue.toInt64())));
        };
    }
};

// A path fails softly and gives no value when a key is missing, when an inner key is asked of a
// plain number, or when the child is null.
TEST(KeyValueCoding, KeyPathsThroughObjects) {
    auto root = std::make_shared<Node>();
    root->child = std::make_shared<Node>();
    root->child->number = 7;
    EXPECT_EQ(root->valueForKeyPath("child.number").toInt32(), 7);
    root->setValueForKeyPath(9, "child.number");
    EXPECT_EQ(root->child->number, 9);
    EXPECT_TRUE(root->valueForKeyPath("child.missing").isNone());
    EXPECT_TRUE(root->valueForKeyPath("number.child").isNone());
    root->child.reset();
    EXPECT_TRUE(root->valueForKeyPath("child.number").isNone());
    root->setValueForKeyPath(1, "child.number");  // no object on the way: nothing happens
}

TEST(KeyValueObserving, WillAndDidNoticesInOrderWithNewValue) {
    auto node = std::make_shared<Node>();
    Recorder recorder;
    // With deliverPrior a "will" notice comes before each change. It carries no value even though
    // new values were asked for.
    node->addObserver("number", {.deliverNewValue = true, .deliverPrior = true}, recorder.handler());
    node->setNumber(3);
    node->setValueForKey(4, "number");
    EXPECT_EQ(recorder.notices,
              (std::vector<std::string>{"will number", "did number=3", "will number", "did number=4"}));
}

// With default options there are no prior notices, and each of the two did-changes gives one
// notice.
TEST(KeyValueObserving, NestedChangePairsEachNotify) {
    auto node = std::make_shared<Node>();
    Recorder recorder;
    node->addObserver("number", {}, recorder.handler());
    node->willChangeValueForKey("number");
    node->willChangeValueForKey("number");
    node->didChangeValueForKey("number");
    node->didChangeValueForKey("number");
    EXPECT_EQ(recorder.notices.size(), 2u);
}

// Replacing the child gives a notice with the new child's number, 5. After that, changes to the
// first node are no longer seen.
TEST(KeyValueObserving, KeyPathFollowsReplacedIntermediateObject) {
    auto root = std::make_shared<Node>();
    auto first = std::make_shared<Node>();
    auto second = std::make_shared<Node>();
    second->number = 5;
    root->setChild(first);
    Recorder recorder;
    root->addObserver("child.number", {.deliverNewValue = true}, recorder.handler());

    first->setNumber(1);
    root->setChild(second);  // the intermediate key changes: the path is re-read
    first->setNumber(2);     // no longer on the path
    second->setNumber(6);
    EXPECT_EQ(recorder.notices,
              (std::vector<std::string>{"did child.number=1", "did child.number=5", "did child.number=6"}));
}

TEST(KeyValueObserving, IntermediateChangeNoticesWithoutValueChangeStillReach) {
    // A will/did pair on the intermediate key makes every path through it re-read,
    // even when the same object stays in place.
    auto root = std::make_shared<Node>();
    root->setChild(std::make_shared<Node>());
    Recorder recorder;
    root->addObserver("child.number", {}, recorder.handler());
    root->willChangeValueForKey("child");
    root->didChangeValueForKey("child");
    EXPECT_EQ(recorder.notices, (std::vector<std::string>{"did child.number"}));
}

// Setting the list observes its new elements and drops the old ones. That gives four notices: a to
// 1, b to 2, the list change itself, and c to 5.
TEST(KeyValueObserving, PathsThroughListsObserveEveryElement) {
    auto controller = std::make_shared<Node>();
    auto a = std::make_shared<Node>();
    auto b = std::make_shared<Node>();
    auto c = std::make_shared<Node>();
    controller->setItems({a, b});
    Recorder recorder;
    controller->addObserver("items.number", {}, recorder.handler());
    a->setNumber(1);
    b->setNumber(2);
    c->setNumber(3);  // not in the list yet
    controller->setItems({c});
    a->setNumber(4);  // removed from the list
    c->setNumber(5);
    EXPECT_EQ(recorder.notices.size(), 4u);  // a, b, the list change, c
}

// Suspensions are counted, so two suspends need two resumes before notices flow again.
TEST(KeyValueObserving, SuspensionNests) {
    auto node = std::make_shared<Node>();
    Recorder recorder;
    auto id = node->addObserver("number", {}, recorder.handler());
    node->suspendObserver(id);
    node->suspendObserver(id);
    node->setNumber(1);
    node->resumeObserver(id);
    node->setNumber(2);
    EXPECT_TRUE(recorder.notices.empty());
    node->resumeObserver(id);
    node->setNumber(3);
    EXPECT_EQ(recorder.notices.size(), 1u);
}

// After removeObserver the child's change is not reported. The second observer sees only the child
// being set to null, and destroying the child and then the root gives no further notice.
TEST(KeyValueObserving, RemovalAndLifetimes) {
    auto root = std::make_shared<Node>();
    auto child = std::make_shared<Node>();
    root->setChild(child);
    Recorder recorder;
    auto id = root->addObserver("child.number", {}, recorder.handler());
    root->removeObserver(id);
    child->setNumber(1);
    EXPECT_TRUE(recorder.notices.empty());

    // The intermediate object may die while observed; the root may die first.
    root->addObserver("child.number", {}, recorder.handler());
    root->setChild(nullptr);
    child.reset();
    root.reset();
    EXPECT_EQ(recorder.notices, (std::vector<std::string>{"did child.number"}));
    recorder.notices.clear();

    auto survivor = std::make_shared<Node>();
    {
        auto shortLived = std::make_shared<Node>();
        shortLived->setChild(survivor);
        shortLived->addObserver("child.number", {}, recorder.handler());
    }
    // The root is gone, so the survivor's change reaches no handler.
    survivor->setNumber(2);  // its observer's root is gone
    EXPECT_TRUE(recorder.notices.empty());
}

// A handler removes its own observation during delivery, so the second change is never delivered.
TEST(KeyValueObserving, HandlerMayRemoveItsOwnObservation) {
    auto node = std::make_shared<Node>();
    int calls = 0;
    ObservationId id = 0;
    id = node->addObserver("number", {}, [&](const KeyValueChange&) {
        ++calls;
        node->removeObserver(id);
    });
    node->setNumber(1);
    node->setNumber(2);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace gw::platform
