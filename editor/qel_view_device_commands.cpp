// The keyboard commands of the main view: write to the keyboard, read from it, erase it and show
// its device information.

#include "qel_view.h"

void CQelView::OnUploadSettings()
{
}

void CQelView::OnDownloadSettings()
{
}

void CQelView::OnClearDevice()
{
}

void CQelView::OnDeviceInfo()
{
}
