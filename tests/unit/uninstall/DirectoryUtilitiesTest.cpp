/*
 * Tests the emptiness check and the recursive delete on a tree inside a temporary home. The cases
 * settle what happens with paths that aren't folders, trailing slashes, hidden files, symbolic
 * links and files that can't be deleted. Root may delete files whatever their permissions, so the
 * last case does its work in a child process under another user when the tests run as root.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/unit/core/TestHome.h"
#include "uninstall/uUnInstall.h"

namespace {

namespace fs = std::filesystem;

class DirectoryUtilitiesTest : public testing::Test {
 protected:
  fs::path Folder(const fs::path& relative) {
    const auto folder = FTree / relative;
    fs::create_directories(folder);
    return folder;
  }

  // Has to stay above FTree, whose initialiser uses it: members are initialised in the order of
  // their declaration.
  TestHome FHome;
  const fs::path FTree = FHome.Root() / "tree";
};

TEST_F(DirectoryUtilitiesTest, AFolderIsEmptyWhenNothingButItsDotEntriesCanBeListed) {
  Folder("empty");
  Folder("with empty folder/inner");
  WriteFile(FTree / "with hidden file" / ".hidden", "");
  WriteFile(FTree / "a file", "");
  struct Case {
    std::string folder;
    bool empty;
  };
  // An absent path and a plain file have nothing to list, so they count as empty too.
  const Case cases[] = {
      {"empty", true},
      {"empty/", true},
      {"absent", true},
      {"a file", true},
      {"with empty folder", false},
      {"with empty folder/", false},
      {"with hidden file", false},
  };
  for (const auto& [folder, empty] : cases) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(IsDirectoryEmpty((FTree / folder).string()), empty);
  }
}

TEST_F(DirectoryUtilitiesTest, DeletesTheWholeTreeWhateverItHolds) {
  for (const std::string path : {"top", ".hidden", "a/b/c/deep", "a/b/.x", "a/file.exe"}) {
    WriteFile(FTree / path, "content");
  }
  Folder("a/empty/emptier");
  // An ordinary existence check follows the link and reports a dangling one as absent, so a delete
  // relying on that would leave it behind and fail to remove its folder.
  fs::create_symlink("absent target", FTree / "a" / "dangling");
  // The name begins with that of the tree, which would expose a delete that goes by path prefix.
  const fs::path sibling = FHome.Root() / "tree sibling";
  WriteFile(sibling, "stays");

  DeleteDirectoryTree(FTree.string() + "/");

  EXPECT_FALSE(fs::exists(fs::symlink_status(FTree)));
  EXPECT_EQ(ReadFile(sibling), "stays");
}

TEST_F(DirectoryUtilitiesTest, ALinkIsRemovedAsALinkNeverFollowed) {
  const fs::path outside = FHome.Root() / "outside";
  WriteFile(outside / "folder" / "kept", "kept");
  WriteFile(outside / "file", "kept");
  Folder("sub");
  fs::create_directory_symlink(outside / "folder", FTree / "sub" / "folder link");
  fs::create_symlink(outside / "file", FTree / "file link");
  fs::create_directory_symlink(outside, FHome.Root() / "tree link");

  // A trailing slash makes the system resolve the link to its folder, yet the link must go and the
  // folder stay.
  DeleteDirectoryTree((FHome.Root() / "tree link").string() + "/");
  // symlink_status looks at the link itself; a plain exists() on the path would ask about its
  // target.
  EXPECT_FALSE(fs::exists(fs::symlink_status(FHome.Root() / "tree link")));
  EXPECT_TRUE(fs::exists(outside / "folder"));

  DeleteDirectoryTree(FTree.string());
  EXPECT_FALSE(fs::exists(fs::symlink_status(FTree)));
  EXPECT_EQ(ReadFile(outside / "folder" / "kept"), "kept");
  EXPECT_EQ(ReadFile(outside / "file"), "kept");
}

TEST_F(DirectoryUtilitiesTest, NoFolderNoChange) {
  WriteFile(FTree / "a file", "stays");
  DeleteDirectoryTree((FTree / "absent").string());
  // A path to a file is left alone, with or without a trailing slash.
  DeleteDirectoryTree((FTree / "a file").string());
  DeleteDirectoryTree((FTree / "a file").string() + "/");
  EXPECT_EQ(ReadFile(FTree / "a file"), "stays");
}

constexpr uid_t kNobody = 65534;

// Runs work in a child process without the rights of root, which may delete
// any file, over a tree that the child owns.
void RunWithoutRootRights(const fs::path& tree, const std::function<void()>& work) {
  // For an ordinary user the permissions already apply, so no child is needed.
  if (geteuid() != 0) {
    work();
    return;
  }
  for (const auto& entry : fs::recursive_directory_iterator(tree)) {
    // lchown changes a link itself, not the file it points to.
    ASSERT_EQ(lchown(entry.path().c_str(), kNobody, kNobody), 0);
  }
  ASSERT_EQ(lchown(tree.c_str(), kNobody, kNobody), 0);
  const pid_t child = fork();
  if (child == 0) {
    // The group has to change first, because after setuid the process no longer has the right to
    // change it.
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) {
      _exit(1);
    }
    work();
    // _exit skips destructors and exit handlers, so the child doesn't tear down state that the
    // parent still uses.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(DirectoryUtilitiesTest, AFileThatCannotBeDeletedKeepsEveryFolderOnItsPath) {
  for (const std::string path :
       {"top", "a/gone", "a/b/gone", "a/b/locked/survivor", "a/b/locked/.hidden", "c/gone"}) {
    WriteFile(FTree / path, "");
  }
  Folder("a/b/empty");
  // Files in a folder without write permission cannot be deleted.
  fs::permissions(FTree / "a/b/locked", fs::perms::owner_read | fs::perms::owner_exec);
  // The other user needs to pass through the temporary home to reach the tree.
  fs::permissions(FHome.Root(), fs::perms::others_exec, fs::perm_options::add);

  RunWithoutRootRights(FTree, [&] { DeleteDirectoryTree(FTree.string()); });

  std::vector<std::string> left;
  for (const auto& entry : fs::recursive_directory_iterator(FTree)) {
    left.push_back(fs::relative(entry.path(), FTree).string());
  }
  // Directory iteration has no fixed order.
  std::ranges::sort(left);
  // The two files in a/b/locked survive and hold a/b/locked, a/b and a in place. Everything beside
  // that path goes: top, both files called gone under a, a/b/empty and the whole of c.
  EXPECT_EQ(left, (std::vector<std::string>{"a", "a/b", "a/b/locked", "a/b/locked/.hidden",
                                            "a/b/locked/survivor"}));
  // Gives back write permission so that the remaining files can be deleted afterwards.
  fs::permissions(FTree / "a/b/locked", fs::perms::owner_all);
}

}  // namespace
