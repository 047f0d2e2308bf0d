// The product's shortcuts and the desktop items of its earlier generation.
#pragma once

// A language link: its file in the languages folder and the product's arguments.
struct LanguageLink {
    const char* file;
    const char* arguments;
};
extern const LanguageLink LanguageLinks[13];

// The earlier generation's name and its two older editions (A, B).
struct EarlierGeneration {
    const char* name;
    const char* editionA;
    const char* editionB;
};
extern const EarlierGeneration TessalyGeneration;
