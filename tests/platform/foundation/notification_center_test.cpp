/*
 * Checks the notification center. An observer is registered with an owner, a name and a sender,
 * where an empty name matches every name and a null sender matches every sender. A post calls the
 * matching handlers at once, in the order they were registered. The tests also cover removal by
 * id, by owner and name, or by owner alone, and changes made by a handler during a post.
 */
#include "glyphwright/platform/notification_center.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gw::platform {
namespace {

// A post from sender B skips the observer tied to sender A. A post with no sender reaches only the
// empty-name observer, because the other two observers listen for "Moved".
TEST(NotificationCenter, DeliversSynchronouslyByNameAndSenderInOrderOfRegistration) {
    NotificationCenter center;
    int senderA = 0, senderB = 0;
    std::vector<std::string> seen;
    center.addObserver(&seen, "Moved", nullptr, [&](const Notification&) { seen.push_back("any sender"); });
    center.addObserver(&seen, "Moved", &senderA, [&](const Notification&) { seen.push_back("sender A"); });
    center.addObserver(&seen, "", nullptr, [&](const Notification& n) { seen.push_back("all:" + n.name); });

    center.post("Moved", &senderB);
    EXPECT_EQ(seen, (std::vector<std::string>{"any sender", "all:Moved"}));
    seen.clear();
    center.post("Moved", &senderA);
    EXPECT_EQ(seen, (std::vector<std::string>{"any sender", "sender A", "all:Moved"}));
    seen.clear();
    center.post("Clicked");
    EXPECT_EQ(seen, (std::vector<std::string>{"all:Clicked"}));
}

TEST(NotificationCenter, CarriesUserInfo) {
    NotificationCenter center;
    std::string path;
    center.addObserver(nullptr, "Update", nullptr, [&](const Notification& n) {
        auto it = n.userInfo.find("Filename");
        if (it != n.userInfo.end()) path = it->second.toString();
    });
    // The percent sign shows that the user info value arrives exactly as it was posted.
    center.post("Update", nullptr, {{"Filename", Value("/tmp/a%d.ico")}});
    EXPECT_EQ(path, "/tmp/a%d.ico");
}

// Removing by id drops only owner1's observer. Removing by owner and name drops owner2's "A"
// observer but keeps its "B" observer. Removing by owner alone then drops that one too.
TEST(NotificationCenter, RemovalByIdOwnerNameAndSender) {
    NotificationCenter center;
    int owner1 = 0, owner2 = 0, sender = 0;
    int count1 = 0, count2 = 0, count3 = 0;
    auto id = center.addObserver(&owner1, "A", nullptr, [&](const Notification&) { ++count1; });
    center.addObserver(&owner2, "A", nullptr, [&](const Notification&) { ++count2; });
    center.addObserver(&owner2, "B", &sender, [&](const Notification&) { ++count3; });

    center.removeObserver(id);
    center.post("A");
    EXPECT_EQ(count1, 0);
    EXPECT_EQ(count2, 1);

    center.removeObserver(&owner2, "A");
    center.post("A");
    center.post("B", &sender);
    EXPECT_EQ(count2, 1);
    EXPECT_EQ(count3, 1);

    center.removeObserver(&owner2);
    center.post("B", &sender);
    EXPECT_EQ(count3, 1);
}

// The first handler removes the later observer before its turn comes, and it adds a new observer.
// The post already under way does not call the new observer.
TEST(NotificationCenter, HandlerMayRemoveLaterObserversAndAddNewOnes) {
    NotificationCenter center;
    int owner = 0;
    int later = 0, added = 0;
    center.addObserver(nullptr, "N", nullptr, [&](const Notification&) {
        center.removeObserver(&owner);
        center.addObserver(nullptr, "N", nullptr, [&](const Notification&) { ++added; });
    });
    center.addObserver(&owner, "N", nullptr, [&](const Notification&) { ++later; });
    center.post("N");
    EXPECT_EQ(later, 0);  // removed before its turn
    EXPECT_EQ(added, 0);  // added during the post: not part of it
    // On the second post the observer added during the first post runs once. The one added during
    // this post waits for the next post.
    center.post("N");
    EXPECT_EQ(added, 1);
}

// defaultCenter must return the same object on every call.
TEST(NotificationCenter, DefaultCenterIsOneInstance) {
    EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
}

}  // namespace
}  // namespace gw::platform
