// The main() of a program holding several tests (TestGroup.h): the first
// argument names the test to run; the rest are that test's own arguments.
//
// A test that starts its own program again, for a child process with
// arguments of its own, finds the same test: the choice is kept in the
// environment, which the child inherits. The program's name as the test sees
// it (argv[0], and so the application name) is the test's, as it was when
// every test was a program of its own.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/TestGroup.h"

#undef main

namespace {

struct Entry
{
    std::string name;
    vantor::testgroup::Main main = nullptr;
    vantor::testgroup::MainWithoutArguments mainWithoutArguments = nullptr;
};

std::vector<Entry> &entries()
{
    static std::vector<Entry> all;
    return all;
}

// "…/tests/app/tst_foo.cpp" is the test "tst_foo".
std::string testName(const char *file)
{
    std::string name(file);
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}

const Entry *find(const char *name)
{
    if (!name)
        return nullptr;
    for (const Entry &entry : entries()) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

constexpr const char *ChoiceVariable = "VANTOR_TEST_IN_GROUP";

} // namespace

vantor::testgroup::Registration::Registration(const char *file, Main main)
{
    entries().push_back({testName(file), main, nullptr});
}

vantor::testgroup::Registration::Registration(const char *file, MainWithoutArguments main)
{
    entries().push_back({testName(file), nullptr, main});
}

int main(int argc, char **argv)
{
    const Entry *entry = argc > 1 ? find(argv[1]) : nullptr;
    std::vector<char *> arguments(argv, argv + argc);
    if (entry) {
        setenv(ChoiceVariable, argv[1], 1);
        arguments.erase(arguments.begin() + 1);
    } else {
        entry = find(std::getenv(ChoiceVariable));
    }
    if (!entry) {
        std::fprintf(stderr, "usage: %s <test> [test arguments]\ntests:\n", argv[0]);
        for (const Entry &each : entries())
            std::fprintf(stderr, "  %s\n", each.name.c_str());
        return 2;
    }

    std::string program(argv[0]);
    const auto slash = program.find_last_of('/');
    program = (slash == std::string::npos ? std::string() : program.substr(0, slash + 1))
            + entry->name;
    arguments[0] = program.data();
    const int count = int(arguments.size());
    arguments.push_back(nullptr);
    return entry->main ? entry->main(count, arguments.data()) : entry->mainWithoutArguments();
}
