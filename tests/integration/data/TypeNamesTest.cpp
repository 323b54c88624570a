// The names data files give types by (components, structs, enums, asset kinds) are the last word of
// the C++ name, read from the mangled name without the runtime's demangler: every type the game
// registers gets the name the demangler would give, and the shapes it does not read keep the
// compiler's name rather than a wrong word.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "platform/core/ComponentType.h"

struct OutsideAnyNamespace {};

namespace loom::test {
namespace {

struct InAnAnonymousNamespace {};
enum class Lane { Left, Right };
struct Outer {
    struct Inner {};
};
template <typename T>
struct Box {};
const std::type_info& LocalType() {
    struct Here {};
    return typeid(Here);
}

// What the name was before: the demangled name after its last "::".
std::string LastWordOfDemangled(const std::type_info& t) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : t.name();
    std::free(demangled);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

TEST(TypeNames, EveryRegisteredTypeIsNamedAsTheDemanglerNamesIt) {
    const auto all = ComponentType::All();
    ASSERT_FALSE(all.empty());
    for (const ComponentType* type : all) {
        ASSERT_NE(type->cppType, nullptr) << type->name;
        EXPECT_EQ(type->name, LastWordOfDemangled(*type->cppType));
        EXPECT_EQ(detail::ShortTypeName(*type->cppType), type->name);
    }
}

TEST(TypeNames, NamespacesAndEnclosingClassesAreLeftOutAndOtherShapesKeepTheCompilersName) {
    struct Case {
        const std::type_info& type;
        std::string name;
    };
    const Case cases[] = {
        {typeid(OutsideAnyNamespace), "OutsideAnyNamespace"},
        {typeid(InAnAnonymousNamespace), "InAnAnonymousNamespace"},
        {typeid(Lane), "Lane"},
        {typeid(Outer::Inner), "Inner"},
        {typeid(Box<int>), typeid(Box<int>).name()},
        {LocalType(), LocalType().name()},
    };
    for (const Case& c : cases) EXPECT_EQ(detail::ShortTypeName(c.type), c.name) << c.type.name();
}

}  // namespace
}  // namespace loom::test
