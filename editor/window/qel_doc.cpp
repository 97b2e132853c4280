/*
 * A new document always succeeds; serializing reads and writes nothing.
 */
#include "window/qel_doc.h"

bool CQelDoc::OnNewDocument()
{
    return true;
}

void CQelDoc::Serialize(QIODevice&)
{
}
