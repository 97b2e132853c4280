#pragma once
// The document: it holds no data, stores and loads nothing and is never modified. The
// configuration lives in the main view's device object and in the pages.

class QIODevice;

class CQelDoc {
public:
    // A new, empty document; always succeeds.
    bool OnNewDocument();
    // Reads nothing from file and writes nothing to it.
    void Serialize(QIODevice& file);
};
