#pragma once
// A tracking-consent result; declared for the shared layer, without use here.

class ATTResult {};
