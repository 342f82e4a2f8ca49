#pragma once

#include "crawl/fetch/scanoptions.h"

#include <QString>

// Which of the three scope choices is checked.
enum class ScopeChoice { None, DomainNameOnly, SubdomainNameOnly, AllDomainNames };

// Everything one run reads once when its body starts.
struct RunSettings
{
    QString startText;        // the URL list, one start URL per line
    QString ignoreUrlsText;   // the Ignore URLs memo
    bool detectLinks = true;  // Detect Hyperlinks
    bool recursive = false;   // Recursive URL Scan
    ScopeChoice scope = ScopeChoice::AllDomainNames;
    ScanOptions options;
    int parallel = 1;         // rows fetched at a time; above 1 the walk fetches ahead
    qint64 maxUrls = 0;       // no rows are admitted beyond this many; 0: no limit
    bool checkExternal = false;  // links the scope turns away are checked once, never followed
    bool checkFragments = false; // a #fragment must name an id or <a name> of its document
};
