// Object identity and lifetime tokens.
#include "engine/core/Object.h"

#include <atomic>

namespace eng {
namespace {
std::atomic<std::uint64_t> g_nextId{1};
}

Object::Object() : _id(g_nextId.fetch_add(1)), _token(std::make_shared<int>(0)) {}
Object::~Object() = default;

}  // namespace eng
