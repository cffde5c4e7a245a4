// The texts every typed field of the program is tried with, and what the
// one reader of typed numbers makes of each.
#pragma once
#include <string>
#include <vector>

enum class TypedKind { Number, None, Unusable };

struct TypedCase {
    std::string text;
    TypedKind kind;
    double value;  // for TypedKind::Number
};

inline std::vector<TypedCase> TypedTexts()
{
    return {
        {"", TypedKind::None, 0},
        {"  ", TypedKind::None, 0},
        {"abc", TypedKind::None, 0},
        {"1,5", TypedKind::Unusable, 0},
        {"nan", TypedKind::Unusable, 0},
        {"inf", TypedKind::Unusable, 0},
        {"1e999", TypedKind::Unusable, 0},
        {"-0", TypedKind::Number, -0.0},
        {"0x10", TypedKind::Unusable, 0},
        {" 2.5e-1 mag", TypedKind::Number, 0.25},
        // 10^5 characters: a number too large to keep, and one of 10^5 digits.
        {std::string(100000, '1'), TypedKind::Unusable, 0},
        {"0." + std::string(99998, '3'), TypedKind::Number, 1.0 / 3.0},
    };
}
