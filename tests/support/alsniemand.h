#pragma once

#include <sys/types.h>

#include <QString>
#include <functional>
#include <optional>

namespace pvtest {

// Runs `tun` in a child process that has become "nobody" without groups;
// its text comes back. Nothing when the child could not change its user
// (the tests run as root, who may read and open everything). `gruppe`, where
// given, is the child's group instead of nobody's own (a session that began
// before nobody's account got its groups).
std::optional<QString> alsNiemand(const std::function<QString()>& tun, std::optional<gid_t> gruppe = std::nullopt);

}  // namespace pvtest
