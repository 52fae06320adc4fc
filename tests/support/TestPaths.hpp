// Where the tests find what they read and run: the shipped content, the test fixtures and the
// built game. Only TestPaths.cpp is compiled with the checkout's paths, so that a checkout in
// another place (a fresh clone) compiles every test to the same object and the compiler cache
// finds it.
#pragma once

#include <string>

/// The shipped content folder (data/ of the checkout), absolute.
std::string ShippedDataDir();

/// The folder of the tests' own small content and files (tests/fixtures), absolute.
std::string FixturesDir();

/// The game program built beside the tests (the `placecards` target), absolute.
std::string GameBinary();
