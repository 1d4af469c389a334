#pragma once

// The record of the special results: it holds no option; every
// configuration has one so that the record lists stay parallel.
struct SOptionResultSpecial {
};
