#pragma once

#include <string>
#include <vector>

namespace orvane::tool {

// Each command takes the arguments after its name and returns the exit status.
int TreeCommand(const std::vector<std::string>& args);
int ConvertCommand(const std::vector<std::string>& args);
int FindCommand(const std::vector<std::string>& args);
int WhereCommand(const std::vector<std::string>& args);
int SaveCommand(const std::vector<std::string>& args);
int SaveAllCommand(const std::vector<std::string>& args);

}  // namespace orvane::tool
