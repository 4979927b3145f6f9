#pragma once
// Test seam: while an instance is alive, allocating the image of a bitmap
// file being loaded fails, as it does when memory runs out, either by
// throwing std::bad_alloc or by giving no image. Instances nest; the outer
// one returns when the inner one goes.

class ScopedFailingBitmapAllocation {
public:
    enum How { Throws, GivesNothing };
    explicit ScopedFailingBitmapAllocation(How how);
    ~ScopedFailingBitmapAllocation();
    ScopedFailingBitmapAllocation(const ScopedFailingBitmapAllocation&) = delete;
    ScopedFailingBitmapAllocation& operator=(const ScopedFailingBitmapAllocation&) = delete;

private:
    int m_previous;
};
