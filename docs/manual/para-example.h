#ifndef __PARA_H_
#define __PARA_H_

#include "tsc.h"


//内部参数据,
//勿擅自修改，出现应用性问题咨询工程师修改
const unsigned int code INER_PARA[]=
{INERPARA1_CONFIG,
INERPARA2_CONFIG,
INERPARA3_CONFIG,
INERPARA4_CONFIG};


//PC通信与通道使用数,用户进行调整

//激活上位机模式
#define PC_MODE

//当前使用通道数
#define CHANNELNUM 4


//参数修改建议:
//下方为通道参数，一行为一个通道的配置的2个参数
//参数表行数需要与开启的通道数严格对齐！
//参数从左到右修改建议：
//1.通道映射。软件通道对应硬件TK通道的序号,通道行数必须与触摸通道数CHANNELNUM一致

//2.触发阈值。如果覆盖物太厚或手指按键面积不够，导致无法触发，可将此值减小；如果易误触，适当调大。范围 30~250

//3.以下内容：第n行，代表第n个软件通道参数。

const unsigned char code Para_Config_CH[CHANNELNUM*2] =
{0,60,
1,70,
2,80,
3,90};

#endif