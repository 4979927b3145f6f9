/*
 * Sets the shared override that makes bitmap image allocation fail and puts the earlier value back
 * on destruction, so instances must end in reverse order of creation.
 */
#include "platform/testing/BitmapTesting.h"
#include "platform/gdi/system/BmpFile.h"

ScopedFailingBitmapAllocation::ScopedFailingBitmapAllocation(How how)
    : m_previous(int(detail::BitmapAllocationFailureOverride())) {
    detail::BitmapAllocationFailureOverride() =
        how == Throws ? detail::ImageAllocationFailure::Throws : detail::ImageAllocationFailure::GivesNull;
}

ScopedFailingBitmapAllocation::~ScopedFailingBitmapAllocation() {
    detail::BitmapAllocationFailureOverride() = detail::ImageAllocationFailure(m_previous);
}
