// The Keytable file commands of the main view: open and save as.

#include "qel_view.h"

void CQelView::OnOpenKeytable()
{
}

void CQelView::OnSaveKeytableAs()
{
}
