#pragma once
// Operations of a pooled component: the pool calls Init when its object is taken and DeInit when it is
// returned.

class IInitable {
public:
    virtual ~IInitable() = default;
    virtual void Init() = 0;
    virtual void DeInit() = 0;
};
