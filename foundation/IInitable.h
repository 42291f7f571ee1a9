#pragma once
// Operations of a pooled component: the pool calls Init when its object is taken and DeInit when it is
// returned.

#include <string>

class IInitable {
public:
    virtual ~IInitable() = default;
    virtual void Init() = 0;
    virtual void DeInit() = 0;
    // Asked once of the template's prototype when a pool of it is made; throwing refuses the template, so
    // no copy of a template its component can't work with is ever made.
    virtual void CheckPooledTemplate(const std::string& /*templateName*/) const {}
};
