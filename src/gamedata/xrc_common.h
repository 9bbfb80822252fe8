#pragma once

#include <functional>
#include <string>

namespace orvane {

class GameBrowser;
class Node;
class NodeTree;
enum class Relation;

// Shared by both resource-tree loaders.
namespace xrc_common {

// The next name to try when a text key is taken: a last digit 2 to 8 steps up, anything else
// gets "2" appended.
std::string NextTextName(const std::string& name);

// Runs attempt(name) with ever new names until it does not fail for a taken key.
void RetryWithNewNames(std::string name, const std::function<void(const std::string&)>& attempt);

// Runs step; a taken key skips the step (false), other errors go on.
bool SkipOnDuplicate(const std::function<void()>& step);

// The sub-archive key of a type-3 record: D & HH "\" HH ".xarc" from the index's low byte.
std::string SubArchiveKey(const std::string& archiveFolder, int index);

// Handles "Static.xrc", "1a.xrc" and "26.xrc" once a resource tree is loaded.
void ApplySpecialNames(GameBrowser& browser, Node* xrcMember, Relation specialRelation);

}  // namespace xrc_common
}  // namespace orvane
